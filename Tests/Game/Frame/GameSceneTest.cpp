// The shipped game scene and its templates, loaded as the program loads them.
#include <gmock/gmock.h>

#include "Core/Instantiator.h"
#include "Core/Scene.h"
#include "CorvaneComponents.h"
#include "Game/GameTest.h"

namespace {

using Engine::Debug;
using Engine::LogLevel;
using States = InkDojo::GameStateMachine::States;

class GameSceneTest : public GameTesting::GameTest {
 protected:
  void LoadGame() {
    engine = std::make_unique<Engine::EngineLoop>();
    InkDojo::RegisterGameComponents();
    Trelvo::Corvane::TrelvoBootstrapper::ExecuteTrelvoManager();
    ASSERT_TRUE(engine->scenes().LoadScene("Game"));
    Frames(1);
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& e : Debug::Captured())
      if (e.level != LogLevel::Info) out.push_back(e.message);
    return out;
  }
};

TEST_F(GameSceneTest, LoadsWithoutAComplaintAndEveryOwnerIsInPlace) {
  LoadGame();
  EXPECT_THAT(Errors(), testing::IsEmpty());
  InkDojo::Game* game = InkDojo::Game::Instance();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->StateMachine()->IsCurrentState(States::Home));
  EXPECT_NE(game->dataManager(), nullptr);
  EXPECT_NE(game->resourcesManager(), nullptr);
  EXPECT_NE(game->cam(), nullptr);
  EXPECT_NE(game->player(), nullptr);
  EXPECT_NE(game->trelvoManager(), nullptr);
  EXPECT_NE(InkDojo::CurrencyManager::Instance(), nullptr);
  EXPECT_NE(game->gameLoop.Get(), nullptr);
  ASSERT_TRUE(game->map);
  EXPECT_EQ(game->map->gameObject()->Path(), "Game/Map0");
  EXPECT_EQ(game->resourcesManager()->mapCount->numberMaps, 10);
  EXPECT_EQ(game->resourcesManager()->ignoreFirstMapRandom, 3);
  EXPECT_EQ(game->menuHome->tLevel->text, "STAGE 1");
  EXPECT_FALSE(game->menuGame->gameObject()->activeSelf());
}

TEST_F(GameSceneTest, EveryStageTemplateAndTheCoinCloneCleanly) {
  LoadGame();
  InkDojo::Game* game = InkDojo::Game::Instance();
  ASSERT_NE(game, nullptr);
  for (int i = 0; i < 10; ++i) {
    auto stage = Engine::Resources::Load<Engine::Prefab>(InkDojo::ResourcesManager::MapPath(i));
    ASSERT_TRUE(stage) << i;
    Engine::GameObject* clone = Engine::Instantiate(stage, game->transform());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetComponent<InkDojo::Map>(), nullptr) << stage->file;
    Engine::Object::Destroy(clone);
  }
  game->StateMachine()->SetState(States::Playing);
  Frames(1);
  game->GoldDropFeedback({0, 0, 0}, game->menuGame->iGold->transform(), 3, 4);
  Frames(80);
  EXPECT_EQ(InkDojo::CurrencyManager::Instance()->GetCurrency(InkDojo::CurrencyType::Gold), 4);
  EXPECT_THAT(Errors(), testing::IsEmpty());
}

}  // namespace
