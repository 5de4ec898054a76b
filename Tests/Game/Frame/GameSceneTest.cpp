// The shipped game scene and its templates, loaded as the program loads them.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>

#include "Anim/ParticleSystem.h"
#include "Core/Instantiator.h"
#include "Core/Scene.h"
#include "CorvaneComponents.h"
#include "Fight/EntityDamageable.h"
#include "Fight/HealthBar.h"
#include "Game/GameTest.h"
#include "MiniGame/MiniGamePanel.h"
#include "MiniGame/TrackMouse.h"
#include "MiniGame/TutorialPopup.h"
#include "Render/SpriteRenderer.h"

namespace {

using Engine::Debug;
using Engine::LogLevel;
using States = InkDojo::GameStateMachine::States;

class GameSceneTest : public GameTesting::GameTest {
 protected:
  // Starts a new engine and registers the components before loading the scene that names them. A
  // failed ASSERT in here only leaves this helper, not the test, so the tests check the game
  // instance for null again before using it.
  void LoadGame() {
    engine = std::make_unique<Engine::EngineLoop>();
    InkDojo::RegisterGameComponents();
    Trelvo::Corvane::TrelvoBootstrapper::ExecuteTrelvoManager();
    ASSERT_TRUE(engine->scenes().LoadScene("Game"));
    Frames(1);
  }
  // Anything above Info counts, so a mere warning makes a test fail too.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& e : Debug::Captured())
      if (e.level != LogLevel::Info) out.push_back(e.message);
    return out;
  }
};

TEST_F(GameSceneTest, LoadsWithoutAComplaintAndEveryOwnerIsInPlace) {
  LoadGame();
  // Checked first, since a complaint during loading often explains the failures that follow.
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
  // The stage is cloned below the game object and takes the template's name: level 1 plays Map0,
  // counted from 0.
  EXPECT_EQ(game->map->gameObject()->Path(), "Game/Map0");
  // The same ten templates are cloned one by one in EveryStageTemplateAndTheCoinCloneCleanly; a
  // new stage means changing both numbers.
  EXPECT_EQ(game->resourcesManager()->mapCount->numberMaps, 10);
  EXPECT_EQ(game->resourcesManager()->ignoreFirstMapRandom, 3);
  EXPECT_EQ(game->menuHome->tLevel->text, "STAGE 1");
  EXPECT_FALSE(game->menuGame->gameObject()->activeSelf());
}

TEST_F(GameSceneTest, TheDrawingPanelSitsInTheGameMenuPutAway) {
  LoadGame();
  InkDojo::Game* root = InkDojo::Game::Instance();
  ASSERT_NE(root, nullptr);
  InkDojo::MiniGamePanel* panel = root->miniGamePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->gameObject()->Path(), "Canvas/MenuGame/MiniGamePanel");
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(root->player()->blockTouch) << "input blocked from the start";
  // ASSERT rather than EXPECT, because the next line goes through the reference.
  ASSERT_TRUE(panel->tutorialPopup);
  EXPECT_FALSE(panel->tutorialPopup->gameObject()->activeSelf());
  // The value comes from the shipped scene, so tuning it there has to be followed here.
  EXPECT_FLOAT_EQ(panel->linePrecision, 0.1f);

  // The finger over the screen moves beside the menus at start, hidden, and
  // never takes a click.
  Engine::Scene* scene = engine->scenes().activeScene();
  Engine::GameObject* finger = scene->Find("Canvas/TrackMouse");
  ASSERT_NE(finger, nullptr);
  auto* track = finger->GetComponent<InkDojo::TrackMouse>();
  ASSERT_NE(track, nullptr);
  ASSERT_TRUE(track->iFinger);
  EXPECT_FALSE(track->iFinger->enabled());
  EXPECT_FALSE(track->iFinger->raycastTarget);
}

TEST_F(GameSceneTest, EveryStageTemplateAndTheCoinCloneCleanly) {
  LoadGame();
  InkDojo::Game* game = InkDojo::Game::Instance();
  ASSERT_NE(game, nullptr);
  // Stage files are numbered from 0, so ten of them end at 9.
  for (int i = 0; i < 10; ++i) {
    auto stage = Engine::Resources::Load<Engine::Prefab>(InkDojo::ResourcesManager::MapPath(i));
    ASSERT_TRUE(stage) << i;
    Engine::GameObject* clone = Engine::Instantiate(stage, game->transform());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetComponent<InkDojo::Map>(), nullptr) << stage->file;
    // Destroyed inside the loop, so that ten stages do not pile up under the game.
    Engine::Object::Destroy(clone);
  }
  game->StateMachine()->SetState(States::Playing);
  Frames(1);
  game->GoldDropFeedback({0, 0, 0}, game->menuGame->iGold->transform(), 3, 4);
  // The coins need time to fly before the gold is looked at. The balance then equals the last
  // argument, 4, and not the 3 before it.
  Frames(80);
  EXPECT_EQ(InkDojo::CurrencyManager::Instance()->GetCurrency(InkDojo::CurrencyType::Gold), 4);
  // The log is read at the end, so it covers the stage clones as well as the coins.
  EXPECT_THAT(Errors(), testing::IsEmpty());
}

// The fighter stands on the home and result screens too; its bar belongs to
// the fight alone, even when a restore's refill ends off the fight.
TEST_F(GameSceneTest, TheFightersBarShowsOnlyWhileAStageIsFought) {
  LoadGame();
  InkDojo::Game* game = InkDojo::Game::Instance();
  ASSERT_NE(game, nullptr);
  // The bar is inactive on the home screen, and without true the search would pass over it.
  auto* bar = game->player()->gameObject()->GetComponentInChildren<InkDojo::HealthBar>(true);
  ASSERT_NE(bar, nullptr);
  auto* fighter = game->player()->gameObject()->GetComponent<InkDojo::EntityDamageable>();
  ASSERT_NE(fighter, nullptr);
  EXPECT_FALSE(bar->gameObject()->activeSelf()) << "home";
  game->StateMachine()->SetState(States::Playing);
  // A frame is run after the state change before the bar is looked at.
  Frames(1);
  EXPECT_TRUE(bar->gameObject()->activeSelf()) << "fight";
  fighter->TakeDamage(1);
  // Thirty frames let the bar's reaction to the hit run to its end, which must not hide it during
  // the fight.
  Frames(30);
  EXPECT_TRUE(bar->gameObject()->activeSelf()) << "hit in the fight";
  game->StateMachine()->SetState(States::Win);
  Frames(1);
  EXPECT_FALSE(bar->gameObject()->activeSelf()) << "win";
  game->StateMachine()->SetState(States::Home);
  // The hit lands right after the switch to Home, before any frame has run, so the bar's reaction
  // starts and ends off the fight. The bar must stay hidden throughout.
  fighter->TakeDamage(1);
  Frames(30);
  EXPECT_FALSE(bar->gameObject()->activeSelf()) << "a refill ending at home";
  // Goes back into a fight to show that the hit taken at home has not left the bar hidden for
  // good.
  game->StateMachine()->SetState(States::Playing);
  Frames(1);
  EXPECT_TRUE(bar->gameObject()->activeSelf()) << "the next fight";
  EXPECT_THAT(Errors(), testing::IsEmpty());
}

}  // namespace

namespace {

// The content the fight is written with: the shipped resources, plus an
// enemy template and its boss variant under Fixtures/ (made of engine
// components until the fight's own exist).
class GameContentTest : public GameSceneTest {
 protected:
  // The shipped root is remembered before anything is switched. The copy is completed with the
  // fixtures first, and only then does the cache get emptied and the root moved, so that loads see
  // the full set.
  void SetUp() override {
    GameSceneTest::SetUp();
    shipped = Engine::Resources::Root();
    root = std::filesystem::temp_directory_path() / ("inkdojo-content-" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process id may have left, since the copy below
    // does not overwrite existing files.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // A copy, not links: resources refuse paths that lead outside their root.
    std::filesystem::copy(shipped, root, std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::filesystem::path(INKDOJO_SOURCE_DIR) / "Tests/Game/Fixtures", root / "Fixtures",
                          std::filesystem::copy_options::recursive);
    Engine::Resources::ClearCache();
    Engine::Resources::SetRoot(root.string());
  }
  // Mirrors SetUp: the engine side ends first, then the shipped root comes back, and the copy is
  // deleted once nothing is loaded from it any more.
  void TearDown() override {
    GameSceneTest::TearDown();
    Engine::Resources::ClearCache();
    Engine::Resources::SetRoot(shipped);
    std::filesystem::remove_all(root);
  }
  std::string shipped;
  std::filesystem::path root;
};

TEST_F(GameContentTest, MenuButtonsAreOneButtonPrefabWithTheirOwnLabelsAndTargets) {
  LoadGame();
  InkDojo::Game* game = InkDojo::Game::Instance();
  ASSERT_NE(game, nullptr);
  struct Case {
    const char* path;
    const char* label;
    // Taken from the menu's own reference, to be compared with the button found by path.
    Engine::Button* field;
  };
  // Built after the scene is loaded, because the rows already read through the menus.
  const Case cases[] = {
      {"Canvas/MenuHome/bPlay", "PLAY", game->menuHome->bPlay.Get()},
      {"Canvas/MenuHome/bSetting", "...", game->menuHome->bSetting.Get()},
      {"Canvas/MenuGame/bBack", "BACK", game->menuGame->bBack.Get()},
      {"Canvas/MenuGame/bSetting", "...", game->menuGame->bSetting.Get()},
      {"Canvas/MenuWin/bNext", "NEXT", game->menuWin->bNext.Get()},
      {"Canvas/MenuLose/bRetry", "RETRY", game->menuLose->bRetry.Get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Engine::GameObject* go = engine->scenes().activeScene()->Find(c.path);
    ASSERT_NE(go, nullptr);
    auto* button = go->GetComponent<Engine::Button>();
    // Both sides are pointers, so this proves that the menu is wired to this very button and not
    // to another copy of the prefab.
    EXPECT_EQ(button, c.field);
    // Needed after the comparison, as two null pointers would have compared equal.
    ASSERT_NE(button, nullptr);
    // The reference inside a copy must lead to the copy's own image. Were it left on another copy,
    // the wrong button would react to a press.
    EXPECT_EQ(button->targetGraphic.Get(), go->GetComponent<Engine::Image>());
    Engine::Transform* label = go->transform()->Find("Label");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<Engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, c.label);
    EXPECT_EQ(text->fontStyle, Engine::Text::FontStyle::Bold);
  }
  // One prefab, changed per use: the navigation buttons keep its red, the
  // small ones are dark.
  auto colorOf = [&](const char* path) {
    return engine->scenes().activeScene()->Find(path)->GetComponent<Engine::Image>()->color;
  };
  EXPECT_EQ(colorOf("Canvas/MenuHome/bPlay"), colorOf("Canvas/MenuWin/bNext"));
  EXPECT_NE(colorOf("Canvas/MenuHome/bPlay"), colorOf("Canvas/MenuGame/bBack"));
  EXPECT_THAT(Errors(), testing::IsEmpty());
}

TEST_F(GameContentTest, AStageTemplateTakesAnEnemyAndItsBossVariant) {
  LoadGame();
  InkDojo::Game* game = InkDojo::Game::Instance();
  ASSERT_NE(game, nullptr);
  // This is another clone of the first stage, beside the one the scene has already placed under
  // the game.
  Engine::GameObject* stage = Engine::Instantiate(
      Engine::Resources::Load<Engine::Prefab>(InkDojo::ResourcesManager::MapPath(0)), game->transform());
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(stage->GetComponent<InkDojo::Map>(), nullptr);
  // The stage is passed as the parent, so the enemy belongs to it from the start, as does the boss
  // below.
  Engine::GameObject* enemy = Engine::Instantiate(Engine::Resources::Load<Engine::Prefab>("Fixtures/Enemy"),
                                                  Engine::Vector3(-1, 0, 0), {}, stage->transform());
  Engine::GameObject* boss = Engine::Instantiate(Engine::Resources::Load<Engine::Prefab>("Fixtures/Boss"),
                                                 Engine::Vector3(1, 0, 0), {}, stage->transform());
  // The lines that follow read through both pointers, so a failed clone has to stop the test here.
  ASSERT_TRUE(enemy && boss);
  EXPECT_THAT(Errors(), testing::IsEmpty());

  EXPECT_EQ(boss->name, "Boss");
  EXPECT_EQ(boss->transform()->parent(), stage->transform());
  // What the variant changes and what it keeps are checked in turn. The scale is its own, 1.4,
  // while the plain enemy stays at 1, so the variant has not altered its base.
  EXPECT_EQ(boss->transform()->localScale(), Engine::Vector3(1.4f, 1.4f, 1));
  EXPECT_EQ(enemy->transform()->localScale(), Engine::Vector3(1, 1, 1));
  auto body = [](Engine::GameObject* go) {
    return go->transform()->Find("Body")->GetComponent<Engine::SpriteRenderer>();
  };
  // The sprite is inherited from the enemy and the tint replaced, on one and the same component.
  EXPECT_EQ(body(boss)->sprite, body(enemy)->sprite);
  EXPECT_NE(body(boss)->color(), body(enemy)->color());
  Engine::Transform* bossShadow = boss->transform()->Find("Shadow");
  // Changing one field must not reset its neighbours: the shadow is scaled to 1.1 but keeps the
  // position of the base.
  EXPECT_EQ(bossShadow->localPosition(), enemy->transform()->Find("Shadow")->localPosition());
  EXPECT_EQ(bossShadow->localScale(), Engine::Vector3(1.1f, 1.1f, 1));
  ASSERT_NE(boss->transform()->Find("Aura"), nullptr);
  EXPECT_EQ(boss->transform()->Find("Aura")->GetComponent<Engine::ParticleSystem>()->startSize,
            Engine::MinMaxFloat::Between(0.1f, 0.3f));
  // The aura is an object that the variant adds, so it must not turn up in the base enemy.
  EXPECT_EQ(enemy->transform()->Find("Aura"), nullptr);
}

}  // namespace
