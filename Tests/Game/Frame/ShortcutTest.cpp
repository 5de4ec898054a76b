/*
 * Drives the debug tools of the settings window through a full game scene and checks what they do
 * to the state, the stored level and the map counter. Each test calls Start first: it builds the
 * game, runs a frame and fetches the debug window that Tool searches. Most steps go through button
 * clicks, while the text parsing test calls the shortcut component directly.
 */
#include "Frame/Shortcut.h"

#include "Game/GameTest.h"
#include "Settings/SettingManager.h"
#include "Settings/SettingsDebugWindow.h"
#include "UI/InputField.h"

namespace {

using States = InkDojo::GameStateMachine::States;

class ShortcutTest : public GameTesting::GameTest {
 protected:
  void Start() {
    StartGame();
    Frames(1);
    window = hub->settingManager()->debugWindow.Get();
    ASSERT_NE(window, nullptr);
    window->gameObject()->SetActive(true);
  }
  Engine::Button* Tool(const std::string& name) const {
    // Looks at direct children of the content only and takes the first one with this name.
    for (const auto& child : window->cheatsContent->gameObject()->Children())
      if (child->name == name) return child->GetComponent<Engine::Button>();
    // Fails the test without ending it, so the caller still gets null back.
    ADD_FAILURE() << "no tool " << name;
    return nullptr;
  }
  int MapCounter() const { return StoredInt(InkDojo::ResourcesManager::MAPLEVEL, 0); }

  Trelvo::Corvane::SettingsDebugWindow* window = nullptr;
};

TEST_F(ShortcutTest, WinLevelWinsARunningStageAndNothingElse) {
  Start();
  Engine::Button* winLevel = Tool("bWinLevel");
  ASSERT_NE(winLevel, nullptr);
  winLevel->onClick.Invoke();
  EXPECT_EQ(State(), States::Home) << "at home it does nothing";
  EXPECT_EQ(data->GetLevel(), 1);

  home->bPlay->onClick.Invoke();
  ASSERT_EQ(State(), States::Playing);
  winLevel->onClick.Invoke();
  EXPECT_EQ(State(), States::Win);
  EXPECT_EQ(data->GetLevel(), 2);
  // The state is already Win here, so a second click must leave the level at 2.
  winLevel->onClick.Invoke();
  EXPECT_EQ(data->GetLevel(), 2) << "a win is not won twice";
}

TEST_F(ShortcutTest, GoToLevelShowsTheLevelAndEntersHomeAgainForTheUnchangedMapCounter) {
  Trelvo::Corvane::ADataManager::SetInt("LEVEL", 5);
  Start();
  const int counter = MapCounter();
  // The reference turns false once its map is destroyed, which is how the test sees that the stage
  // was replaced.
  Engine::Ref<InkDojo::Map> placed = game->map;
  ASSERT_TRUE(placed);

  Tool("bGoToLevel")->onClick.Invoke();
  EXPECT_EQ(window->customInput->text(), "5") << "the current level";
  window->customInput->SetText("12");
  window->bInputOk->onClick.Invoke();
  Frames(1);
  EXPECT_EQ(StoredInt("LEVEL"), 12);
  EXPECT_EQ(State(), States::Home);
  EXPECT_FALSE(placed) << "Home was entered again: a fresh stage";
  EXPECT_TRUE(game->map);
  EXPECT_EQ(home->tLevel->text, "STAGE 12");
  EXPECT_EQ(MapCounter(), counter) << "the map counter is not the level";
}

TEST_F(ShortcutTest, GoToLevelTakesOnlyWholeNumbersAndStoresAtLeastOne) {
  Start();
  struct Row {
    const char* text;
    int stored;  // 0: unchanged
  };
  // Numbers below 1 are raised to 1, and spaces or a sign around digits are accepted. The last row
  // is too large for a 32-bit int and counts as no number.
  const Row rows[] = {{"0", 1}, {"-4", 1}, {" 7 ", 7}, {"+3", 3}, {"abc", 0}, {"3.5", 0}, {"", 0}, {"99999999999", 0}};
  for (const Row& row : rows) {
    // Set anew for each row; 20 is no row's result, so an unchanged level can't be mistaken for a
    // stored one.
    Trelvo::Corvane::ADataManager::SetInt("LEVEL", 20);
    Engine::Ref<InkDojo::Map> placed = game->map;
    shortcut->GoToLevel(row.text);
    Frames(1);
    SCOPED_TRACE(row.text);
    EXPECT_EQ(StoredInt("LEVEL"), row.stored ? row.stored : 20);
    EXPECT_EQ(static_cast<bool>(placed), row.stored == 0) << "no state change for text that is not a number";
  }
  EXPECT_TRUE(
      Engine::Debug::HasLogged(Engine::LogLevel::Warning, "Shortcut: 'abc' is not a whole number; the level stays 20"));
}

TEST_F(ShortcutTest, TheHomeAndInGameSettingsButtonsOpenThePanel) {
  Start();
  Trelvo::Corvane::SettingManager* panel = hub->settingManager().Get();
  home->bSetting->onClick.Invoke();
  EXPECT_TRUE(panel->content->activeSelf());
  // Closed again, so the second check can pass only if the in-game button opened the panel.
  panel->bClose->onClick.Invoke();
  home->bPlay->onClick.Invoke();
  Frames(1);
  menuGame->bSetting->onClick.Invoke();
  EXPECT_TRUE(panel->content->activeSelf());
  EXPECT_EQ(State(), States::Playing) << "no state change";
}

}  // namespace
