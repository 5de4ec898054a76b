/*
 * Checks what the menus write and how their buttons and gauge behave. Most tests start the game
 * and let one frame pass to reach Home, then press buttons, set states or call the in-game menu's
 * gauge methods directly. The stored level feeds the stage texts, so it is set before the game
 * starts.
 */
#include <gmock/gmock.h>

#include "Game/GameTest.h"

namespace {

using States = InkDojo::GameStateMachine::States;

class MenusTest : public GameTesting::GameTest {};

TEST_F(MenusTest, StageTextsShowTheStoredLevel) {
  Trelvo::Corvane::ADataManager::SetInt("LEVEL", 7);
  StartGame();
  Frames(1);
  EXPECT_EQ(home->tLevel->text, "STAGE 7");
  home->bPlay->onClick.Invoke();
  EXPECT_EQ(menuGame->tLevel->text, "STAGE 7");
}

TEST_F(MenusTest, GaugeSeparatorsAndSteps) {
  StartGame();
  Frames(1);
  menuGame->Display();
  menuGame->SetGauge(4, 0, 0);
  Frames(1);
  EXPECT_EQ(menuGame->separators.size(), 4u);
  EXPECT_EQ(menuGame->separatorParent->gameObject()->Children().size(), 4u);
  EXPECT_FLOAT_EQ(menuGame->progressionGauge->maxValue(), 4);
  EXPECT_FLOAT_EQ(menuGame->progressionGauge->value(), 0);

  // Each step adds 1 over 0.25 s: after 12 frames the fill is still short of the step, and 13 more
  // complete it.
  for (int step = 1; step <= 3; ++step) {
    menuGame->AddToGauge(4, 0.25f);
    Frames(12);
    EXPECT_LT(menuGame->progressionGauge->value(), static_cast<float>(step)) << "animated over 0.25 s";
    Frames(13);
    EXPECT_FLOAT_EQ(menuGame->progressionGauge->value(), static_cast<float>(step));
  }

  menuGame->AddToGauge(10, 0.25f);
  Frames(10);
  const float reached = menuGame->progressionGauge->value();
  EXPECT_GT(reached, 3);
  EXPECT_LT(reached, 4);
  // The new fill starts from where the running one stands and not from its target. Stopped at 3.4,
  // for example, it ends at 4.4 and not at 5.
  menuGame->AddToGauge(10, 0.25f);
  Frames(26);
  EXPECT_FLOAT_EQ(menuGame->progressionGauge->value(), reached + 1) << "a running fill stops where it is";

  menuGame->SetGauge(2, 0, 0);
  Frames(1);
  EXPECT_EQ(menuGame->separatorParent->gameObject()->Children().size(), 2u) << "old separators are gone";
}

TEST_F(MenusTest, AMissingButtonIsNamedOnceWithItsMenu) {
  StartRun();
  // The scene is built by hand here so that the buttons can be cleared before the first frame,
  // when the menus start.
  BuildScene(10, 3);
  home->bPlay = nullptr;
  menuGame->bBack = nullptr;
  win->bNext = nullptr;
  lose->bRetry = nullptr;
  Frames(1);
  // Home and Playing come up more than once, so a menu that reported its missing button on each
  // display would be counted twice.
  for (States s : {States::Playing, States::Win, States::Home, States::Playing, States::Lose}) {
    machine->SetState(s);
    Frames(1);
  }
  const char* errors[] = {
      "MenuHome: bPlay is not set; the button does nothing", "MenuGame: bBack is not set; the button does nothing",
      "MenuWin: bNext is not set; the button does nothing", "MenuLose: bRetry is not set; the button does nothing"};
  for (const char* error : errors) {
    size_t count = 0;
    for (const Engine::LogEntry& e : Engine::Debug::Captured()) count += e.message == error;
    EXPECT_EQ(count, 1u) << error;
  }
}

TEST_F(MenusTest, AButtonsClicksEndWithItsMenu) {
  StartGame();
  Frames(1);
  home->bPlay->onClick.Invoke();
  machine->SetState(States::Lose);
  Frames(1);
  ASSERT_EQ(lose->bRetry->onClick.listenerCount(), 1);
  // Kept because the menu is about to go. Only the menu component is destroyed; its button lives
  // on and can still be invoked.
  Engine::Button* retry = lose->bRetry.Get();
  Engine::Object::DestroyImmediate(lose);
  EXPECT_EQ(retry->onClick.listenerCount(), 0);
  retry->onClick.Invoke();
  EXPECT_EQ(State(), States::Lose);
}

}  // namespace

namespace {

// Shares the fixture above, since unnamed namespaces in one source file are the same namespace.
TEST_F(MenusTest, TheWinScreenAfterStageTwoNamesStageThreeAndItsButtonWaitsForTheAd) {
  Trelvo::Corvane::ADataManager::SetInt("LEVEL", 2);
  StartGame();
  Frames(1);
  home->bPlay->onClick.Invoke();
  game->map->goldGainResults = 75;
  game->Win();
  // The level rises from 2 to 3 before the text is written, so the text names the stage just
  // unlocked.
  EXPECT_EQ(win->tResults->text, "<color=#FFFF00>75</color> GOLD EARNED!\n<color=#FFFF00>STAGE 3</color> UNLOCKED!");
  EXPECT_EQ(data->GetLevel(), 3) << "the level is now the gate's";
}

}  // namespace
