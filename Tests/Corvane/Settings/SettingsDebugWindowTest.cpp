/*
 * Drives the in-game debug window through its own widgets and checks what the rest of the
 * framework then holds. A test starts a run, opens the window either locked or with the unlocked
 * flag already stored, and invokes button click events as a player would. Results are read back
 * from the data manager, the ads manager, the engine's time scale, the preferences store and the
 * captured log. Settings a test changes in the config have to be in place before the run starts.
 * Tools that take a value share one input popup, so a test opens a tool and then confirms a text,
 * in that order.
 */
#include "Settings/SettingsDebugWindow.h"

#include <gmock/gmock.h>

#include "ABTesting/ABTestingManager.h"
#include "Ads/AdsManager.h"
#include "Core/GameObject.h"
#include "Corvane/CorvaneTest.h"
#include "Data/TrelvoDataManager.h"
#include "Services/DesktopAdMediation.h"
#include "Settings/SettingManager.h"
#include "Time/Time.h"
#include "UI/Button.h"
#include "UI/Dropdown.h"
#include "UI/InputField.h"
#include "UI/Text.h"

using namespace Trelvo::Corvane;
using ::testing::ElementsAre;

namespace {

class SettingsDebugWindowTest : public CorvaneTesting::CorvaneTest {
 protected:
  // The time scale is static engine state that outlives a test. The time scale test ends at 0.5,
  // so without this reset later tests in the same process would run at half speed.
  void TearDown() override {
    Engine::Time::SetTimeScale(1);
    CorvaneTest::TearDown();
  }
  // Runs one frame before reading the managers, so the panel and its window have been set up.
  // Config edits belong before this call, as in the tests for the empty identifier and the
  // samples.
  void Start() {
    StartRun();
    Frames(1);
    panel = hub->settingManager().Get();
    ASSERT_NE(panel, nullptr);
    window = panel->debugWindow.Get();
    ASSERT_NE(window, nullptr);
  }
  void Open() { window->gameObject()->SetActive(true); }
  // The tool list, as after the right password.
  void OpenUnlocked() {
    // The flag goes in before the window is activated, because opening is when it picks between
    // the password popup and the tool list. Set afterwards, the popup would already be showing.
    hub->dataManager()->SetDebugWindowOpened(true);
    Open();
  }
  // Looks at the whole parent chain: a popup that is itself active still counts as hidden while
  // the window around it is closed.
  bool Shows(const Engine::Ref<Engine::GameObject>& part) const { return part->activeInHierarchy(); }
  void TypePassword(const std::string& text) { window->pwdInput->SetText(text); }
  Engine::Color PasswordColor() const { return window->pwdInput->textComponent->color; }

  // The tool buttons, in list order.
  std::vector<Engine::GameObject*> Tools() const {
    // Returns borrowed pointers in child order, which is the order the tools were added. Take a
    // fresh list after adding a tool, since this one is a snapshot.
    std::vector<Engine::GameObject*> out;
    for (const auto& child : window->cheatsContent->gameObject()->Children()) out.push_back(child.get());
    return out;
  }
  // Finds a tool by object name, not by its visible title. The first match wins, and an unknown
  // name gives nullptr.
  Engine::Button* Tool(const std::string& name) const {
    for (Engine::GameObject* t : Tools())
      if (t->name == name) return t->GetComponent<Engine::Button>();
    return nullptr;
  }
  std::string ToolTitle(Engine::GameObject* tool) const {
    return tool->GetComponentInChildren<Engine::Text>(true)->text;
  }
  // Opens the input popup of a tool: what it shows.
  std::string OpenInput(const std::string& tool) {
    // A missing tool is recorded as a failure and returns a marker text, so the caller's
    // comparison fails too instead of the test crashing on a null button.
    Engine::Button* button = Tool(tool);
    EXPECT_NE(button, nullptr) << tool;
    if (!button) return "<no tool>";
    button->onClick.Invoke();
    EXPECT_TRUE(Shows(window->customInputWindow));
    return window->customInput->text();
  }
  // Expects the popup to close whatever was typed. The refused inputs below go through here as
  // well, so a bad value must not keep the popup open.
  void Confirm(const std::string& text) {
    window->customInput->SetText(text);
    window->bInputOk->onClick.Invoke();
    EXPECT_FALSE(Shows(window->customInputWindow));
  }

  SettingManager* panel = nullptr;
  // Belongs to the current run. After Restart it has to be read again from the new hub, as the
  // password test does.
  SettingsDebugWindow* window = nullptr;
};

TEST_F(SettingsDebugWindowTest, ThePasswordUnlocksOnceAndForAll) {
  Start();
  Open();
  EXPECT_TRUE(Shows(window->pwdPopup)) << "first opening";
  EXPECT_FALSE(Shows(window->cheatsWindow));

  // The right identifier has to come last: success is stored and swaps the popup for the list,
  // after which a wrong attempt could no longer be tried. The second row has a leading blank, so
  // the text is compared untrimmed.
  const std::pair<std::string, bool> attempts[] = {
      {"INKDOJO-PLACEHOLDER", false},  // case counts
      {" inkdojo-placeholder", false},
      {"", false},
      {config->gameTrelvoId, true},
  };
  for (const auto& [typed, right] : attempts) {
    TypePassword(typed);
    // From the second row on this proves a reset, since the attempt before left the wrong-password
    // colour behind.
    EXPECT_EQ(PasswordColor(), SettingsDebugWindow::TEXT_COLOR) << "typing turns it black again";
    window->bPwdOk->onClick.Invoke();
    SCOPED_TRACE(typed);
    EXPECT_EQ(Shows(window->cheatsWindow), right);
    EXPECT_EQ(Shows(window->pwdPopup), !right);
    EXPECT_EQ(PasswordColor(), right ? SettingsDebugWindow::TEXT_COLOR : SettingsDebugWindow::WRONG_PASSWORD_COLOR);
  }
  EXPECT_TRUE(hub->dataManager()->GetDebugWindowOpened());

  window->bClose->onClick.Invoke();
  EXPECT_FALSE(window->gameObject()->activeSelf());
  Open();
  EXPECT_TRUE(Shows(window->cheatsWindow)) << "the list directly";
  EXPECT_FALSE(Shows(window->pwdPopup));

  // Shows that the flag lives in the saved data and not in the window object, which is a new one
  // after the restart.
  Restart();
  Frames(1);
  window = hub->settingManager()->debugWindow.Get();
  Open();
  EXPECT_TRUE(Shows(window->cheatsWindow)) << "also after a restart";
  for (const Engine::LogEntry& e : Engine::Debug::Captured())
    EXPECT_EQ(e.message.find(config->gameTrelvoId), std::string::npos) << "the password is never logged: " << e.message;
}

TEST_F(SettingsDebugWindowTest, CancellingThePasswordClosesTheWindowAndReopeningHidesThePopups) {
  Start();
  Open();
  // Cancelling closes the window as a whole, not just the popup, so no locked, empty window stays
  // behind.
  window->bPwdCancel->onClick.Invoke();
  EXPECT_FALSE(window->gameObject()->activeSelf());
  OpenUnlocked();
  // Leaves the input popup open on purpose when the window closes. Its own active flag could
  // survive that, so opening has to hide it explicitly.
  Tool("bChangeTimescale")->onClick.Invoke();
  EXPECT_TRUE(Shows(window->customInputWindow));
  window->bClose->onClick.Invoke();
  Open();
  EXPECT_FALSE(Shows(window->customInputWindow)) << "reopening hides the popups";
  EXPECT_FALSE(Shows(window->abInputWindow));
}

// An empty typed text equals an empty identifier, so a plain comparison would unlock the window
// for anyone. The error is expected after the first frame, before the window is opened at all.
TEST_F(SettingsDebugWindowTest, AnEmptyConfiguredIdentifierUnlocksNothing) {
  config->gameTrelvoId.clear();
  Start();
  EXPECT_TRUE(Engine::Debug::HasLogged(Engine::LogLevel::Error,
                                       "[Corvane] SettingsDebugWindow: the configuration has no game identifier "
                                       "(gameTrelvoId); the window stays locked"));
  Open();
  TypePassword("");
  window->bPwdOk->onClick.Invoke();
  EXPECT_FALSE(Shows(window->cheatsWindow));
  EXPECT_FALSE(hub->dataManager()->GetDebugWindowOpened());
}

TEST_F(SettingsDebugWindowTest, ToolsAppearInTheOrderAddedWithTheirTitles) {
  Start();
  OpenUnlocked();
  std::vector<std::string> clicks;
  std::vector<std::string> values;
  // The callbacks capture local vectors by reference, so they may run only while this test body is
  // alive. Both clicks and confirmations below happen inside it.
  Engine::Button* direct = SettingsDebugWindow::AddDirectCustomDebug("Ring Bell", [&] { clicks.push_back("bell"); });
  SettingsDebugWindow::AddInputCustomDebug("Set Name", [&](const std::string& v) { values.push_back(v); });
  ASSERT_NE(direct, nullptr);

  std::vector<std::string> names, titles;
  for (Engine::GameObject* t : Tools()) {
    names.push_back(t->name);
    titles.push_back(ToolTitle(t));
  }
  // The two built-in tools come first because they are already listed when the run has started;
  // later additions are appended.
  EXPECT_THAT(names, ElementsAre("bChangeInterstitialDelay", "bChangeTimescale", "bRingBell", "bSetName"));
  EXPECT_THAT(titles, ElementsAre("Change Interstitial Delay", "Change Timescale", "Ring Bell", "Set Name"));

  direct->onClick.Invoke();
  EXPECT_THAT(clicks, ElementsAre("bell"));
  EXPECT_EQ(OpenInput("bSetName"), "") << "no current value: empty";
  Confirm("Aiko");
  EXPECT_THAT(values, ElementsAre("Aiko"));
  // The popup is already closed here. Cancelling must not deliver the last text a second time, so
  // the list still holds one value.
  window->bInputCancel->onClick.Invoke();
  EXPECT_THAT(values, ElementsAre("Aiko"));
}

// Follows one override through its states: 20 from the configuration, then 0, then back to 20
// through -1, then 7.5. Zero is a real interval and a negative number means no override, so code
// testing the override must not treat 0 as unset.
TEST_F(SettingsDebugWindowTest, TheIntervalToolShowsAndOverridesTheInterstitialInterval) {
  Start();
  OpenUnlocked();
  AdsManager* ads = hub->adsManager().Get();
  EXPECT_EQ(OpenInput("bChangeInterstitialDelay"), "20");
  Confirm("0");
  EXPECT_EQ(ads->delayInterstitialOverride, 0);
  // The override acts when a countdown is started, so the delay has to be reset before the new
  // value can be seen in it.
  ads->ResetInterstitialDelay();
  EXPECT_EQ(ads->delayInterstitial(), 0) << "the next countdown is 0";
  EXPECT_EQ(OpenInput("bChangeInterstitialDelay"), "0");
  Confirm("-1");
  EXPECT_EQ(OpenInput("bChangeInterstitialDelay"), "20") << "the configured interval again";
  Confirm(" 7.5 ");
  EXPECT_FLOAT_EQ(ads->delayInterstitialOverride, 7.5f);

  // Drops earlier log lines so that the count at the end covers just the refused inputs.
  Engine::Debug::ClearCaptured();
  // The whole text must be a number, which is why '5s' fails although it starts with one. 1e60 is
  // well formed but exceeds the float range of about 3.4e38, so it gets the same message as inf.
  const std::pair<const char*, const char*> refused[] = {
      {"soon", "'soon' is not a number; the interstitial interval stays 7.5"},
      {"", "'' is not a number; the interstitial interval stays 7.5"},
      {"5s", "'5s' is not a number; the interstitial interval stays 7.5"},
      {"inf", "'inf' is not a finite number; the interstitial interval stays 7.5"},
      {"nan", "'nan' is not a finite number; the interstitial interval stays 7.5"},
      {"1e60", "'1e60' is not a finite number; the interstitial interval stays 7.5"},
  };
  for (const auto& [text, line] : refused) {
    OpenInput("bChangeInterstitialDelay");
    Confirm(text);
    EXPECT_FLOAT_EQ(ads->delayInterstitialOverride, 7.5f) << text;
    EXPECT_TRUE(
        Engine::Debug::HasLogged(Engine::LogLevel::Warning, std::string("[Corvane] SettingsDebugWindow: ") + line))
        << line;
  }
  EXPECT_EQ(Engine::Debug::CountLogged(Engine::LogLevel::Warning), std::size(refused)) << "one line each";
}

TEST_F(SettingsDebugWindowTest, TheTimeScaleToolFreezesTheGameAndRefusesWhatWouldBreakIt) {
  Start();
  OpenUnlocked();
  EXPECT_EQ(OpenInput("bChangeTimescale"), "1");
  Confirm("0");
  const float before = Engine::Time::time();
  // Frames still run at scale 0, so the window keeps working and the scale can be raised again
  // from the same tool.
  Frames(20);
  EXPECT_EQ(Engine::Time::time(), before) << "game time stands still";
  EXPECT_EQ(OpenInput("bChangeTimescale"), "0") << "the current scale next time";
  Confirm("0.5");
  EXPECT_EQ(OpenInput("bChangeTimescale"), "0.5");

  Engine::Debug::ClearCaptured();
  // Unlike the interval tool, -1 has no special meaning here and is refused. Comparisons with nan
  // are false, so a check for values below 0 would not catch it; finiteness needs its own test.
  const std::pair<const char*, const char*> refused[] = {
      {"fast", "'fast' is not a number; the time scale stays 0.5"},
      {"-1", "a time scale of '-1' is refused (0 or more, finite); it stays 0.5"},
      {"nan", "a time scale of 'nan' is refused (0 or more, finite); it stays 0.5"},
      {"inf", "a time scale of 'inf' is refused (0 or more, finite); it stays 0.5"},
  };
  for (const auto& [text, line] : refused) {
    OpenInput("bChangeTimescale");
    Confirm(text);
    EXPECT_EQ(Engine::Time::timeScale(), 0.5f) << text;
    EXPECT_TRUE(
        Engine::Debug::HasLogged(Engine::LogLevel::Warning, std::string("[Corvane] SettingsDebugWindow: ") + line))
        << line;
  }
}

TEST_F(SettingsDebugWindowTest, WithoutSamplesTheABButtonCannotBePressed) {
  Start();
  EXPECT_FALSE(window->bChooseAB->interactable);
  OpenUnlocked();
  // Invoking the event directly bypasses any pointer handling, so the popup has to stay closed
  // even for a click raised from code.
  window->bChooseAB->onClick.Invoke();
  EXPECT_FALSE(Shows(window->abInputWindow));
}

TEST_F(SettingsDebugWindowTest, ChoosingASampleClearsTheStoreStoresItAndQuits) {
  // Samples and saved values are set before the run starts, since the dropdown is filled from the
  // config during startup. The saved values are there to be wiped later.
  config->ABSamples = {"A", " B "};
  ADataManager::SetInt("LEVEL", 9);
  ADataManager::SetInt("CURRENCY_Gold", 500);
  Start();
  OpenUnlocked();
  ASSERT_TRUE(window->bChooseAB->interactable);
  std::vector<std::string> options;
  for (const auto& o : window->abDropdown->options) options.push_back(o.text);
  EXPECT_THAT(options, ElementsAre("control", "A", " B "));

  window->bChooseAB->onClick.Invoke();
  EXPECT_TRUE(Shows(window->abInputWindow));
  window->bAbCancel->onClick.Invoke();
  EXPECT_FALSE(Shows(window->abInputWindow));
  EXPECT_FALSE(engine->quitRequested());

  window->bChooseAB->onClick.Invoke();
  // Index 0 is the added 'control' entry, so 2 selects ' B '. The dropdown shows the blanks, while
  // the stored sample is trimmed and prefixed: '1-B'.
  window->abDropdown->SetValue(2);
  window->bAbOk->onClick.Invoke();
  EXPECT_TRUE(engine->quitRequested());
  // The sample key must be present after the wipe, so clearing has to come before storing. Reading
  // with a default of -1 tells a removed key from a stored 0.
  std::vector<std::string> keys;
  for (const Engine::PrefsEntry& e : Engine::Prefs::All()) keys.push_back(e.key);
  EXPECT_THAT(keys, ::testing::Contains(ADataManager::GetKey(TrelvoDataManager::AB_PLAYER_SAMPLE)));
  EXPECT_EQ(ADataManager::GetInt("LEVEL", -1), -1);
  EXPECT_EQ(ADataManager::GetInt("CURRENCY_Gold", -1), -1);
  EXPECT_FALSE(hub->dataManager()->GetDebugWindowOpened()) << "the window locks again";
  EXPECT_EQ(hub->dataManager()->GetPlayerSample(), "1-B");

  // The choice takes effect in the next run, where the testing manager and the version text both
  // read the stored sample.
  Restart();
  Frames(1);
  EXPECT_EQ(hub->abTestingManager()->GetPlayerSample(), "1-B");
  EXPECT_THAT(hub->settingManager()->tVersion->text, ::testing::EndsWith(" (1-B)"));
}

TEST_F(SettingsDebugWindowTest, TheMediationButtonOpensTheSdksDebugger) {
  Start();
  auto* sdk = dynamic_cast<Engine::DesktopAdMediation*>(hub->adsManager()->mediation());
  ASSERT_NE(sdk, nullptr);
  window->bMediationDebugger->onClick.Invoke();
  EXPECT_TRUE(sdk->debuggerVisible());
}

// Any run of characters other than letters and digits separates words, and each word gets a
// capital: 'a/b  test-2' splits into a, b, test, 2 and gives bABTest2. Different titles can
// therefore share a name, and an empty one leaves just the prefix.
TEST_F(SettingsDebugWindowTest, ButtonNamesRunTheTitlesWordsTogether) {
  const std::pair<const char*, const char*> rows[] = {
      {"Win Level", "bWinLevel"}, {"Go to level ...", "bGoToLevel"}, {"a/b  test-2", "bABTest2"}, {"", "b"}};
  for (const auto& [title, name] : rows) EXPECT_EQ(SettingsDebugWindow::ButtonName(title), name) << title;
}

}  // namespace
