#include "BaseManager.h"

#include "Core/GameObject.h"
#include "Support/EngineTest.h"

using namespace Trelvo::Corvane;

namespace {

class CountingManager : public BaseManager {
 public:
  static inline int notQuitting = 0;

 protected:
  void OnDestroyNotQuitting() override { ++notQuitting; }
};

class BaseManagerTest : public EngineTesting::EngineTest {};

TEST_F(BaseManagerTest, DestroyWhileRunningIsToldApartFromTheQuit) {
  CountingManager::notQuitting = 0;
  auto* running = Engine::GameObject::Create("Running")->AddComponent<CountingManager>();
  Engine::Object::DestroyImmediate(running->gameObject());
  EXPECT_EQ(CountingManager::notQuitting, 1);

  auto* quitting = Engine::GameObject::Create("Quitting")->AddComponent<CountingManager>();
  engine->Quit();
  EXPECT_TRUE(quitting->isQuitting);
  Engine::Object::DestroyImmediate(quitting->gameObject());
  EXPECT_EQ(CountingManager::notQuitting, 1);
}

}  // namespace
