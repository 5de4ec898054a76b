/*
 * Drives the settings panel from two engine hooks. Awake registers the panel with the hub, shows
 * the switches that the configuration enables and hides the language button. Start then builds the
 * language list, groups the switches, connects the remaining clicks and initialises the debug
 * window. Click handlers capture the panel and stay connected through _clicks, so each new
 * connection has to be stored there. Hub services are looked up again at each use and tested for
 * null.
 */
#include "Settings/SettingManager.h"

#include <fmt/format.h>

#include "ABTesting/ABTestingManager.h"
#include "Ads/AdsManager.h"
#include "App/Application.h"
#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Instantiator.h"
#include "Core/Reflector.h"
#include "Data/TrelvoDataManager.h"
#include "I18n/I18nManager.h"
#include "I18n/I18nResourcesManager.h"
#include "Render/Screen.h"
#include "Settings/LangSelector.h"
#include "Settings/PanelButtons.h"
#include "Settings/SettingsDebugWindow.h"
#include "Sound/SoundManager.h"
#include "Time/Time.h"
#include "TrelvoManager.h"
#include "UI/Button.h"
#include "UI/CanvasScaler.h"
#include "UI/Image.h"
#include "UI/Text.h"
#include "Vibration/VibrationManager.h"

namespace Trelvo::Corvane {

namespace {

void SetButtonActive(Engine::Button* button, bool active) {
  if (button && button->gameObject()->activeSelf() != active) button->gameObject()->SetActive(active);
}

// Reads the button's own flag, not its visibility in the scene, so the answer holds even while a
// parent is hidden.
bool IsButtonActive(const Engine::Ref<Engine::Button>& button) { return button && button->gameObject()->activeSelf(); }

}  // namespace

void SettingManager::Reflect(Engine::Reflector& r) {
  r.Field("content", content);
  r.Field("bClose", bClose);
  r.Field("bCloseBlackBG", bCloseBlackBG);
  r.Field("bDataPrivacy", bDataPrivacy);
  r.Field("bSoundEffect", bSoundEffect);
  r.Field("bSoundMusic", bSoundMusic);
  r.Field("bVibration", bVibration);
  r.Field("panelBts", panelBts);
  r.Field("bLang", bLang);
  r.Field("langsContent", langsContent);
  r.Field("langSelectors", langSelectors);
  r.Field("tVersion", tVersion);
  r.Field("bVersion", bVersion);
  r.Field("debugWindow", debugWindow);
}

// Once SetSettingManager has run, SettingsDebugWindow::HubWindow can find this panel, so tools can
// be added from then on. Only the version line is connected here; the other buttons wait for
// Start.
void SettingManager::Awake() {
  UpdateCanvasScaler();
  if (TrelvoManager* hub = trelvoManager()) hub->SetSettingManager(this);
  ShowFeatureButtons();
  // The language picker turns it on when there is a choice.
  SetButtonActive(bLang.Get(), false);
  SetVersionText();
  _clicks.push_back(PanelButtons::Bind(bVersion, *this, "bVersion", [this] { OnVersionClick(); }));
}

void SettingManager::UpdateCanvasScaler() {
  auto* scaler = gameObject()->GetComponent<Engine::CanvasScaler>();
  if (!scaler) {
    Engine::Debug::LogError("[Corvane] SettingManager: no CanvasScaler beside the panel; its scale stays", this);
    return;
  }
  // A weight of 0 follows the width. A 1920 by 1080 screen gives 0.69, while 1080 by 1920 and a
  // square screen give 0. The result is not updated by itself when the screen changes; that takes
  // another call.
  scaler->matchWidthOrHeight = Engine::Screen::width() > Engine::Screen::height() ? LANDSCAPE_MATCH : 0.0f;
}

// Without a configuration the flags below are all false, so the switches are hidden rather than
// left as the template had them.
void SettingManager::ShowFeatureButtons() {
  TrelvoManager* hub = trelvoManager();
  const TrelvoConfig* config = hub ? hub->trelvoConfig.get() : nullptr;
  if (!config) Engine::Debug::LogError("[Corvane] SettingManager: no configuration in the hub; no switch shown", this);
  // Points to the Ref fields rather than the buttons, so an empty field can be logged by name. The
  // names array must keep the same order as this table.
  const std::pair<const Engine::Ref<Engine::Button>*, bool> switches[] = {
      {&bSoundEffect, config && config->SoundEffect},
      {&bSoundMusic, config && config->SoundMusic},
      {&bVibration, config && config->Vibration},
  };
  const char* names[] = {"bSoundEffect", "bSoundMusic", "bVibration"};
  for (size_t i = 0; i < std::size(switches); ++i) {
    if (!*switches[i].first)
      PanelButtons::LogMissing(*this, names[i], "that switch is not shown");
    else
      SetButtonActive(switches[i].first->Get(), switches[i].second);
  }
}

void SettingManager::SetVersionText() {
  if (!tVersion) {
    PanelButtons::LogMissing(*this, "tVersion", "no version line");
    return;
  }
  std::string line = fmt::format("v{}  sdk{}", Engine::Application::version(), TrelvoConfig::VERSION);
  TrelvoManager* hub = trelvoManager();
  if (ABTestingManager* ab = hub ? hub->abTestingManager().Get() : nullptr) {
    const std::string sample = ab->GetPlayerSample();
    // A sample "B" adds " (B)" to the line; an empty one adds no brackets.
    if (!sample.empty()) line += " (" + sample + ")";
  }
  tVersion->text = line;
}

void SettingManager::OnVersionClick() {
  // Unscaled time keeps the interval in real seconds even when the debug window has set the time
  // scale to 0.
  const float now = Engine::Time::unscaledTime();
  if (now - _versionLastClick < DEBUG_TAPS_INTERVAL) {
    if (debugWindow)
      PanelButtons::SetActive(debugWindow->gameObject(), *this, "debugWindow", true);
    else
      PanelButtons::LogMissing(*this, "debugWindow", "the debug window cannot open");
  }
  // Stored after every tap, so each tap is measured from the one before. Taps at 10.0 and 10.2 are
  // 0.2 apart and open the window; taps at 10.0 and 10.5 do not, but the second can start a new
  // pair.
  _versionLastClick = now;
}

void SettingManager::Start() {
  // Must run before the test below: it may switch bLang on, and that alone is enough to keep the
  // group visible.
  InitLangs();
  if (panelBts) {
    const bool any = IsButtonActive(bSoundEffect) || IsButtonActive(bSoundMusic) || IsButtonActive(bVibration) ||
                     IsButtonActive(bLang);
    PanelButtons::SetActive(panelBts, *this, "panelBts", any);
  } else {
    PanelButtons::LogMissing(*this, "panelBts", "the switches cannot be grouped");
  }
  BindButtons();
  UpdateIHM();
  if (debugWindow)
    debugWindow->Init();
  else
    PanelButtons::LogMissing(*this, "debugWindow", "no developer tools");
}

void SettingManager::BindButtons() {
  // Hides content only and leaves the connections in place, so Show is enough to reopen the panel.
  auto close = [this] { PanelButtons::SetActive(content, *this, "content", false); };
  _clicks.push_back(PanelButtons::Bind(bClose, *this, "bClose", close));
  _clicks.push_back(PanelButtons::Bind(bCloseBlackBG, *this, "bCloseBlackBG", close));
  _clicks.push_back(PanelButtons::Bind(bDataPrivacy, *this, "bDataPrivacy", [this] {
    TrelvoManager* hub = trelvoManager();
    if (AdsManager* ads = hub ? hub->adsManager().Get() : nullptr)
      ads->DisplayGDPR();
    else
      Engine::Debug::LogError("[Corvane] SettingManager: no advertising service; no consent choices to show", this);
  }));
  _clicks.push_back(PanelButtons::Bind(bSoundEffect, *this, "bSoundEffect", [this] { ToggleSoundEffect(); }));
  _clicks.push_back(PanelButtons::Bind(bSoundMusic, *this, "bSoundMusic", [this] { ToggleSoundMusic(); }));
  _clicks.push_back(PanelButtons::Bind(bVibration, *this, "bVibration", [this] { ToggleVibration(); }));
}

void SettingManager::ToggleSoundEffect() {
  TrelvoManager* hub = trelvoManager();
  if (TrelvoDataManager* data = hub ? hub->dataManager().Get() : nullptr) data->ToggleSoundEffect();
  UpdateIHM();
}

// The toggle comes first so that CheckStartStopMusic and UpdateIHM run with the new value already
// in the store.
void SettingManager::ToggleSoundMusic() {
  TrelvoManager* hub = trelvoManager();
  if (TrelvoDataManager* data = hub ? hub->dataManager().Get() : nullptr) data->ToggleSoundMusic();
  // The music playing now pauses or resumes at once.
  if (SoundManager* sound = hub ? hub->soundManager().Get() : nullptr) sound->CheckStartStopMusic();
  UpdateIHM();
}

void SettingManager::ToggleVibration() {
  TrelvoManager* hub = trelvoManager();
  if (TrelvoDataManager* data = hub ? hub->dataManager().Get() : nullptr) data->ToggleVibration();
  // A tick when it has just been turned on; the service stays still otherwise.
  if (VibrationManager* vibration = hub ? hub->vibrationManager().Get() : nullptr)
    vibration->LightImpact(VIBRATION_TICK_DELTA, "");
  UpdateIHM();
}

void SettingManager::UpdateIHM() {
  TrelvoManager* hub = trelvoManager();
  const TrelvoConfig* config = hub ? hub->trelvoConfig.get() : nullptr;
  TrelvoDataManager* data = hub ? hub->dataManager().Get() : nullptr;
  // Without a configuration or a data store there is no state to show, so the buttons keep the
  // colour they have.
  if (!config || !data) return;
  auto tint = [](const Engine::Ref<Engine::Button>& button, bool on) {
    if (!button) return;
    if (auto* image = button->gameObject()->GetComponent<Engine::Image>()) image->color = on ? COLOR_ON : COLOR_OFF;
  };
  if (config->SoundEffect) tint(bSoundEffect, data->GetSoundEffect());
  if (config->SoundMusic) tint(bSoundMusic, data->GetSoundMusic());
  if (config->Vibration) tint(bVibration, data->GetVibration());
}

void SettingManager::InitLangs() {
  TrelvoManager* hub = trelvoManager();
  I18nManager* i18n = hub ? hub->i18nManager().Get() : nullptr;
  const I18nResourcesManager* tables = i18n ? i18n->i18NResourcesManager.Get() : nullptr;
  if (!tables) {
    Engine::Debug::LogError("[Corvane] SettingManager: no language tables in the hub; no language choice", this);
    return;
  }
  // With no table or a single one there is nothing to choose, so the button stays hidden as Awake
  // left it.
  if (tables->i18ns.size() < 2) return;
  if (!bLang) {
    PanelButtons::LogMissing(*this, "bLang", "no language choice");
    return;
  }
  SetButtonActive(bLang.Get(), true);
  ShowCurrentFlag();
  LangSelector* entry = langSelectors.empty() ? nullptr : langSelectors.front().Get();
  if (!entry || !langsContent) {
    PanelButtons::LogMissing(*this, entry ? "langsContent" : "langSelectors", "the language list stays empty");
  } else {
    // Runs after the selector has set the language, so ShowCurrentFlag picks up the new flag.
    auto onChoose = [this] {
      ShowCurrentFlag();
      SetLangsActive(false);
    };
    for (const auto& [code, table] : tables->i18ns) {
      // The authored entry serves the fallback language and each other code gets a clone under
      // langsContent: with EN, FR and DE, one entry is reused and two are made. Depending on the
      // order of the codes, the entry may already be bound when it is cloned; Init then drops the
      // earlier click handling.
      LangSelector* selector =
          code == I18nManager::FALLBACK_LANGUAGE ? entry : Engine::Instantiate(entry, langsContent.Get());
      if (!selector) continue;
      // Named after its language, so that a script can pick one.
      selector->gameObject()->name = "Lang" + code;
      selector->Init(code, onChoose);
    }
  }
  _clicks.push_back(PanelButtons::Bind(bLang, *this, "bLang", [this] { SetLangsActive(true); }));
}

void SettingManager::ShowCurrentFlag() {
  TrelvoManager* hub = trelvoManager();
  I18nManager* i18n = hub ? hub->i18nManager().Get() : nullptr;
  auto* image = bLang ? bLang->gameObject()->GetComponent<Engine::Image>() : nullptr;
  if (i18n && image) image->sprite = i18n->GetCurrentSprite();
}

// langsContent is a Transform, so the reference has to be tested here before gameObject() can be
// called on it.
void SettingManager::SetLangsActive(bool active) {
  if (langsContent)
    PanelButtons::SetActive(langsContent->gameObject(), *this, "langsContent", active);
  else
    PanelButtons::LogMissing(*this, "langsContent", active ? "no language list to show" : "no language list to hide");
}

void SettingManager::Show() {
  PanelButtons::SetActive(content, *this, "content", true);
  // The close buttons do not touch the list, so without this one left open would still be open the
  // next time.
  SetLangsActive(false);
}

}  // namespace Trelvo::Corvane
