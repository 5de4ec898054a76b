/*
 * Drives the settings panel through its buttons and checks what follows in stored preferences,
 * tints, sound, haptics, language and visibility. Most tests go through Start, which begins a run,
 * lets the test alter the hub between the creation and start hooks, and then advances one frame so
 * the panel sets itself up. Configuration and stored values must therefore be in place before
 * Start. Tests that need several setups loop over rows and call EndRun between them.
 */
#include "Settings/SettingManager.h"

#include <gmock/gmock.h>

#include "Audio/AudioSource.h"
#include "Audio/AudioSystem.h"
#include "Audio/NullAudioBackend.h"
#include "Core/GameObject.h"
#include "Corvane/CorvaneTest.h"
#include "Data/TrelvoDataManager.h"
#include "I18n/I18nManager.h"
#include "I18n/I18nResourcesManager.h"
#include "Render/Screen.h"
#include "Services/RecordingHaptics.h"
#include "Settings/LangSelector.h"
#include "Settings/SettingsDebugWindow.h"
#include "Sound/SoundManager.h"
#include "Time/Time.h"
#include "UI/Button.h"
#include "UI/CanvasScaler.h"
#include "UI/Image.h"
#include "UI/Text.h"

using namespace Trelvo::Corvane;

namespace {

class SettingManagerTest : public CorvaneTesting::CorvaneTest {
 protected:
  void SetUp() override {
    CorvaneTest::SetUp();
    // Audio and haptics are put in place here because the runs begin later, inside the tests.
    audio = std::make_unique<Engine::AudioSystem>(std::make_unique<Engine::NullAudioBackend>());
    auto fake = std::make_unique<Engine::RecordingHaptics>();
    // Install takes ownership; this pointer serves for reading the played patterns and is dead
    // once TearDown installs nullptr.
    haptics = fake.get();
    Engine::Haptics::Install(std::move(fake));
  }
  void TearDown() override {
    // The base goes first, so whatever it shuts down still finds the audio system and haptics,
    // which are removed afterwards.
    CorvaneTest::TearDown();
    audio.reset();
    Engine::Haptics::Install(nullptr);
    Engine::Screen::Reset();
  }
  // A run up to the panel's start hook; `beforeStart` runs between the
  // creation hooks and the start hooks.
  void Start(const std::function<void()>& beforeStart = nullptr) {
    StartRun();
    panel = hub->settingManager().Get();
    // A failed ASSERT returns from this helper only, not from the test that called it.
    ASSERT_NE(panel, nullptr);
    if (beforeStart) beforeStart();
    Frames(1);
  }
  Engine::Color Tint(const Engine::Ref<Engine::Button>& button) const {
    return button->gameObject()->GetComponent<Engine::Image>()->color;
  }
  static bool Active(const Engine::Ref<Engine::Button>& button) { return button->gameObject()->activeSelf(); }
  // Real time, frame by frame: a tap every `seconds` after a first one at 1 s.
  bool DebugWindowOpensAfterTwoTaps(double seconds) {
    Frames(100);
    panel->bVersion->onClick.Invoke();
    // Adding 0.5 rounds to the nearest frame. With a step of 0.01 s, 0.29 s may divide to just
    // under 29, and plain truncation would then wait 28 frames.
    Frames(static_cast<int>(seconds / STEP + 0.5));
    panel->bVersion->onClick.Invoke();
    return panel->debugWindow->gameObject()->activeSelf();
  }

  std::unique_ptr<Engine::AudioSystem> audio;
  Engine::RecordingHaptics* haptics = nullptr;
  SettingManager* panel = nullptr;
};

TEST_F(SettingManagerTest, SwitchesShowWhereTheConfigurationHasTheFeatureAndStartWhite) {
  // One configuration and what it should show; groupShown is true when at least one of the four
  // buttons remains.
  struct Row {
    bool effects, music, vibration;
    bool oneLanguage;
    bool groupShown;
  };
  const Row rows[] = {
      {true, true, true, false, true},    {true, false, true, false, true},
      {false, false, false, false, true},  // the language button alone keeps the group
      {false, false, false, true, false},  // nothing to show: the group hides
      {false, true, false, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.effects << row.music << row.vibration << row.oneLanguage);
    config->SoundEffect = row.effects;
    config->SoundMusic = row.music;
    config->Vibration = row.vibration;
    // The tables are cut down before the start hook because the panel decides there whether to
    // offer a language choice; with EN alone the language button hides.
    Start([&] {
      if (row.oneLanguage) {
        auto& tables = hub->i18nManager()->i18NResourcesManager->i18ns;
        std::erase_if(tables, [](const auto& entry) { return entry.first != "EN"; });
      }
    });
    EXPECT_EQ(Active(panel->bSoundEffect), row.effects);
    EXPECT_EQ(Active(panel->bSoundMusic), row.music);
    EXPECT_EQ(Active(panel->bVibration), row.vibration);
    EXPECT_EQ(Active(panel->bLang), !row.oneLanguage);
    EXPECT_EQ(panel->panelBts->activeSelf(), row.groupShown);
    for (const auto* b : {&panel->bSoundEffect, &panel->bSoundMusic, &panel->bVibration})
      if (Active(*b)) {
        EXPECT_EQ(Tint(*b), SettingManager::COLOR_ON) << "a fresh installation: on";
      }
    // Hiding a feature is a normal configuration, so no row may log an error.
    EXPECT_EQ(Engine::Debug::CountLogged(Engine::LogLevel::Error), 0u);
    EndRun();
  }
}

TEST_F(SettingManagerTest, TheMusicSwitchTwicePausesAndResumesAndRestoresItsTint) {
  Start();
  SoundManager* sound = hub->soundManager().Get();
  // Music has to be playing first, or the pause and resume below would have nothing to act on.
  sound->PlayMusic("Home");
  Engine::AudioSource* music = sound->GetMusicAudiosource();
  ASSERT_NE(music, nullptr);

  panel->bSoundMusic->onClick.Invoke();
  EXPECT_FALSE(hub->dataManager()->GetSoundMusic());
  // The default of -1 keeps a missing key from passing for a stored 0.
  EXPECT_EQ(ADataManager::GetInt(TrelvoDataManager::SOUNDMUSIC, -1), 0);
  EXPECT_EQ(Tint(panel->bSoundMusic), SettingManager::COLOR_OFF);
  // No frame has run since the click, so the pause must come from the click itself and not from a
  // later update.
  EXPECT_FALSE(music->isPlaying()) << "paused at once";

  panel->bSoundMusic->onClick.Invoke();
  EXPECT_EQ(ADataManager::GetInt(TrelvoDataManager::SOUNDMUSIC, -1), 1);
  EXPECT_EQ(Tint(panel->bSoundMusic), SettingManager::COLOR_ON);
  EXPECT_TRUE(music->isPlaying()) << "resumed at once";

  panel->bSoundEffect->onClick.Invoke();
  EXPECT_FALSE(hub->dataManager()->GetSoundEffect());
  EXPECT_EQ(Tint(panel->bSoundEffect), SettingManager::COLOR_OFF);
  EXPECT_EQ(Tint(panel->bSoundMusic), SettingManager::COLOR_ON) << "each switch its own tint";
}

TEST_F(SettingManagerTest, TurningVibrationOnTicksOnceAndTurningItOffStaysStill) {
  Start();
  // A fresh installation has vibration on, so this first click turns it off.
  panel->bVibration->onClick.Invoke();
  EXPECT_FALSE(hub->dataManager()->GetVibration());
  EXPECT_EQ(Tint(panel->bVibration), SettingManager::COLOR_OFF);
  EXPECT_TRUE(haptics->played().empty()) << "just turned off: no tick";
  Frames(5);
  panel->bVibration->onClick.Invoke();
  EXPECT_TRUE(hub->dataManager()->GetVibration());
  EXPECT_EQ(Tint(panel->bVibration), SettingManager::COLOR_ON);
  // Exactly one light pulse in all: the click that turned vibration off added none, and the one
  // that turned it on added one.
  EXPECT_THAT(haptics->played(), ::testing::ElementsAre(Engine::HapticPattern::LightImpact));
}

TEST_F(SettingManagerTest, TwoTapsOnTheVersionLineOpenTheDebugWindowWhenLessThan03SecondsApart) {
  struct Row {
    double apart;
    bool opens;
  };
  // At 0.01 s a frame these are gaps of 25, 35 and 29 frames; only the 35 lies beyond the 0.3 s
  // limit.
  for (const Row& row : {Row{0.25, true}, Row{0.35, false}, Row{0.29, true}}) {
    SCOPED_TRACE(row.apart);
    Start();
    EXPECT_FALSE(panel->debugWindow->gameObject()->activeSelf());
    EXPECT_EQ(DebugWindowOpensAfterTwoTaps(row.apart), row.opens);
    EndRun();
  }
}

TEST_F(SettingManagerTest, TheTapsCountRealTimeEvenWithTheGameFrozen) {
  Start();
  Engine::Time::SetTimeScale(0);
  // Were the gap measured in scaled time it would be zero here and the window would open; in real
  // time 0.5 s is too long.
  EXPECT_FALSE(DebugWindowOpensAfterTwoTaps(0.5));
  // The tap that came too late still counts as the first of a new pair, so one more tap 10 frames
  // later is enough.
  Frames(10);
  panel->bVersion->onClick.Invoke();  // 0.1 s after the last
  EXPECT_TRUE(panel->debugWindow->gameObject()->activeSelf());
  // The time scale is set through a static call rather than on this run, so it is put back before
  // the test ends.
  Engine::Time::SetTimeScale(1);
}

TEST_F(SettingManagerTest, TheLanguagePickerHasTheTemplateForEnglishAndOneCloneEach) {
  // DE is removed before the start hook, since the picker builds its entries from the tables found
  // there.
  Start([&] { hub->i18nManager()->i18NResourcesManager->i18ns.erase("DE"); });  // EN, ES, FR
  I18nManager* i18n = hub->i18nManager().Get();
  EXPECT_FALSE(panel->langsContent->gameObject()->activeSelf());
  EXPECT_EQ(panel->bLang->gameObject()->GetComponent<Engine::Image>()->sprite, i18n->GetLangSprite("EN"));

  // The list is still hidden, so inactive children have to be asked for explicitly.
  std::vector<LangSelector*> entries = panel->langsContent->gameObject()->GetComponentsInChildren<LangSelector>(true);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], panel->langSelectors[0].Get()) << "the authored entry is English's";
  std::vector<std::string> langs, names;
  for (LangSelector* e : entries) {
    langs.push_back(e->lang());
    names.push_back(e->gameObject()->name);
    EXPECT_EQ(e->icon->sprite, i18n->GetLangSprite(e->lang()));
  }
  EXPECT_THAT(langs, ::testing::ElementsAre("EN", "ES", "FR"));
  EXPECT_THAT(names, ::testing::ElementsAre("LangEN", "LangES", "LangFR"));
  EXPECT_EQ(panel->langSelectors.size(), 1u) << "clones are not added to the list";

  panel->Show();
  panel->bLang->onClick.Invoke();
  EXPECT_TRUE(panel->langsContent->gameObject()->activeSelf());
  // Index 2 is FR in the order checked above. A single click must store the language, switch the
  // manager, change the button's flag and close the list.
  entries[2]->bLang->onClick.Invoke();
  EXPECT_EQ(ADataManager::GetString(TrelvoDataManager::LANGUAGE, ""), "FR");
  EXPECT_EQ(i18n->GetLanguage(), "FR");
  EXPECT_EQ(panel->bLang->gameObject()->GetComponent<Engine::Image>()->sprite, i18n->GetLangSprite("FR"));
  EXPECT_FALSE(panel->langsContent->gameObject()->activeSelf()) << "the list closes";
  EXPECT_TRUE(panel->content->activeSelf()) << "the panel stays open";

  // Leaves the list open on purpose, so that the following Show has something to hide.
  panel->bLang->onClick.Invoke();
  panel->Show();
  EXPECT_FALSE(panel->langsContent->gameObject()->activeSelf()) << "Show opens with the list hidden";
}

TEST_F(SettingManagerTest, TheCanvasScalerMatchesHeightOnALandscapeScreen) {
  struct Row {
    int width, height;
    float weight;
  };
  // The height weight applies only when width exceeds height: 2340 by 1080 gives 0.69, while
  // portrait and the 1000 by 1000 square both give 0.
  for (const Row& row : {Row{2340, 1080, 0.69f}, Row{1080, 2340, 0.0f}, Row{1000, 1000, 0.0f}}) {
    // A new engine starts on the default screen; the panel reads this one.
    engine = std::make_unique<Engine::EngineLoop>();
    Engine::Screen::SetResolution(row.width, row.height);
    // The run is begun by hand because the resolution has to be set after the engine is made and
    // before the hub creates the panel.
    Trelvo::Corvane::TrelvoBootstrapper::ExecuteTrelvoManager();
    hub = TrelvoManager::instance();
    panel = hub->settingManager().Get();
    // No frame has run yet, so the weight must already be set when the panel is created.
    EXPECT_FLOAT_EQ(panel->gameObject()->GetComponent<Engine::CanvasScaler>()->matchWidthOrHeight, row.weight)
        << row.width << "x" << row.height;
    EndRun();
  }
}

TEST_F(SettingManagerTest, TheVersionLineNamesTheAppTheSdkAndTheSample) {
  // The SDK version is spelled out, so this text has to change along with it.
  const std::string base = "v" + Engine::Application::version() + "  sdk2.6.0";
  Start();
  EXPECT_EQ(panel->tVersion->text, base) << "no sample configured: no suffix";
  EndRun();
  // Stored between the two runs, so the second Start finds a sample and adds it in brackets.
  ADataManager::SetString(TrelvoDataManager::AB_PLAYER_SAMPLE, "control");
  Start();
  EXPECT_EQ(panel->tVersion->text, base + " (control)");
}

TEST_F(SettingManagerTest, CloseButtonsHideThePanelAndPrivacyOpensTheConfiguredPage) {
  std::vector<std::string> opened;
  // The opener holds a reference to the local list, which is why it is cleared at the end of the
  // test, before the list goes away.
  Engine::Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  Start();
  EXPECT_FALSE(panel->content->activeSelf());
  for (const auto* close : {&panel->bClose, &panel->bCloseBlackBG}) {
    // Shown again for each button, because the previous one has just hidden the panel.
    panel->Show();
    EXPECT_TRUE(panel->content->activeSelf());
    (*close)->onClick.Invoke();
    EXPECT_FALSE(panel->content->activeSelf());
  }
  panel->bDataPrivacy->onClick.Invoke();
  EXPECT_THAT(opened, ::testing::ElementsAre(config->privacyPolicyUrl));
  Engine::Application::SetUrlOpener(nullptr);
}

}  // namespace
