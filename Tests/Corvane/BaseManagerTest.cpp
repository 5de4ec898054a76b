/*
 * Checks that a manager destroyed while the program runs gets its own notice, and that one
 * destroyed after the quit does not, even when its object is inactive.
 */
#include "BaseManager.h"

#include "App/Application.h"

#include "Core/GameObject.h"
#include "Support/EngineTest.h"

using namespace Trelvo::Corvane;

namespace {

class CountingManager : public BaseManager {
 public:
  // Static, so the count outlives the components that raise it; the test resets it first.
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
  auto* hidden = Engine::GameObject::Create("Hidden")->AddComponent<CountingManager>();
  // Deactivated before the quit, so the manager cannot depend on being notified and has to learn
  // of the quit another way.
  hidden->gameObject()->SetActive(false);
  engine->Quit();
  EXPECT_TRUE(Engine::Application::isQuitting());
  Engine::Object::DestroyImmediate(quitting->gameObject());
  Engine::Object::DestroyImmediate(hidden->gameObject());
  EXPECT_EQ(CountingManager::notQuitting, 1) << "a hidden service hears no quit notice and still knows";
}

}  // namespace
