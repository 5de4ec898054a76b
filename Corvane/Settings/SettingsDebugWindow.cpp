/*
 * Runs the locked tool window. Each time the window is enabled, Reset chooses between the password
 * popup and the tool list from a flag in the data store, which ConfirmPassword sets. Init connects
 * the fixed buttons and adds the built-in tools, while the static Add functions find the window
 * through the hub and add more. Tools that take a value share one popup: a click stores the tool's
 * action in _currentInputAction, and ConfirmInput runs it with the typed text. Handlers stay
 * connected through _clicks and _pwdTyping.
 */
#include "Settings/SettingsDebugWindow.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "ABTesting/ABTestingManager.h"
#include "Ads/AdsManager.h"
#include "App/Application.h"
#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Instantiator.h"
#include "Core/Prefab.h"
#include "Core/Reflector.h"
#include "Data/ADataManager.h"
#include "Data/TrelvoDataManager.h"
#include "I18n/I18nElement.h"
#include "Settings/PanelButtons.h"
#include "Settings/SettingManager.h"
#include "Time/Time.h"
#include "TrelvoManager.h"
#include "UI/Button.h"
#include "UI/Dropdown.h"
#include "UI/InputField.h"
#include "UI/Text.h"

namespace Trelvo::Corvane {

namespace {

// Keeps text that is no number apart from a number that is too large or not finite, so the tools
// can word their warnings differently.
enum class Parsed { Number, NotANumber, NotFinite };

// The popups' number parser: the whole text (white space around it aside)
// must be one decimal number. Infinities and NaN parse, and are reported as
// such so that no tool takes them.
Parsed ParseNumber(const std::string& text, float& out) {
  const char* ws = " \t\r\n\f\v";
  size_t b = text.find_first_not_of(ws);
  if (b == std::string::npos) return Parsed::NotANumber;
  size_t e = text.find_last_not_of(ws) + 1;
  // from_chars takes no leading plus, so one is skipped here and "+5" becomes 5. "+-5" keeps its
  // plus and fails, as does a plus on its own.
  if (text[b] == '+' && b + 1 < e && text[b + 1] != '-') ++b;
  float value = 0;
  auto [end, error] = std::from_chars(text.data() + b, text.data() + e, value);
  // The parse must reach the end of the trimmed text, so " 12.5 " gives 12.5 while "12.5s" and
  // "1,5" are refused. This goes before the range check because from_chars also moves past a
  // number too large for a float: "1e99" reaches the next test, "1e99x" does not.
  if (end != text.data() + e) return Parsed::NotANumber;
  if (error == std::errc::result_out_of_range) return Parsed::NotFinite;
  if (error != std::errc()) return Parsed::NotANumber;
  // Written for infinities and NaN too, so callers must look at the result before using the value.
  out = value;
  return std::isfinite(value) ? Parsed::Number : Parsed::NotFinite;
}

// fmt writes the shortest text that reads back as the same float, so confirming a prefilled value
// unchanged sets the value that was shown.
std::string FormatNumber(float value) { return fmt::format("{}", value); }

TrelvoManager* Hub() { return TrelvoManager::instance(); }

}  // namespace

void SettingsDebugWindow::Reflect(Engine::Reflector& r) {
  r.Field("pwdPopup", pwdPopup);
  r.Field("pwdInput", pwdInput);
  r.Field("bPwdCancel", bPwdCancel);
  r.Field("bPwdOk", bPwdOk);
  r.Field("cheatsWindow", cheatsWindow);
  r.Field("bClose", bClose);
  r.Field("pfDebugButton", pfDebugButton);
  r.Field("cheatsContent", cheatsContent);
  r.Field("bMediationDebugger", bMediationDebugger);
  r.Field("bChooseAB", bChooseAB);
  r.Field("abInputWindow", abInputWindow);
  r.Field("abDropdown", abDropdown);
  r.Field("bAbCancel", bAbCancel);
  r.Field("bAbOk", bAbOk);
  r.Field("customInputWindow", customInputWindow);
  r.Field("customInput", customInput);
  r.Field("bInputCancel", bInputCancel);
  r.Field("bInputOk", bInputOk);
}

const TrelvoConfig* SettingsDebugWindow::Config() const {
  TrelvoManager* hub = Hub();
  return hub ? hub->trelvoConfig.get() : nullptr;
}

void SettingsDebugWindow::OnEnable() { Reset(); }

// Without a hub or a data store the window counts as locked. The two input popups are closed as
// well, so one left open when the window was hidden does not show up at the next opening.
void SettingsDebugWindow::Reset() {
  TrelvoManager* hub = Hub();
  const bool unlocked = hub && hub->dataManager() && hub->dataManager()->GetDebugWindowOpened();
  PanelButtons::SetActive(pwdPopup, *this, "pwdPopup", !unlocked);
  PanelButtons::SetActive(cheatsWindow, *this, "cheatsWindow", unlocked);
  PanelButtons::SetActive(abInputWindow, *this, "abInputWindow", false);
  PanelButtons::SetActive(customInputWindow, *this, "customInputWindow", false);
}

// Meant for a single call, made by SettingManager::Start: a second one would connect the handlers
// again and add the built-in tools twice.
void SettingsDebugWindow::Init() {
  // Hiding the window's own game object is enough to close it, as the next activation runs
  // OnEnable and with it Reset.
  auto closeWindow = [this] { gameObject()->SetActive(false); };
  _clicks.push_back(PanelButtons::Bind(bClose, *this, "bClose", closeWindow));

  _clicks.push_back(PanelButtons::Bind(bPwdCancel, *this, "bPwdCancel", closeWindow));
  if (pwdInput) {
    // Typing clears the red that ConfirmPassword puts on a wrong entry.
    _pwdTyping = pwdInput->onValueChanged.Connect([this](const std::string&) {
      if (Engine::Text* label = pwdInput ? pwdInput->textComponent.Get() : nullptr) label->color = TEXT_COLOR;
    });
  } else {
    PanelButtons::LogMissing(*this, "pwdInput", "the window cannot be unlocked");
  }
  _clicks.push_back(PanelButtons::Bind(bPwdOk, *this, "bPwdOk", [this] { ConfirmPassword(); }));
  if (const TrelvoConfig* config = Config(); config && config->gameTrelvoId.empty())
    Engine::Debug::LogError(
        "[Corvane] SettingsDebugWindow: the configuration has no game identifier (gameTrelvoId); the window stays "
        "locked",
        this);

  _clicks.push_back(PanelButtons::Bind(bMediationDebugger, *this, "bMediationDebugger", [this] {
    TrelvoManager* hub = Hub();
    AdsManager* ads = hub ? hub->adsManager().Get() : nullptr;
    if (Engine::AdMediation* sdk = ads ? ads->mediation() : nullptr)
      sdk->ShowMediationDebugger();
    else
      Engine::Debug::LogError("[Corvane] SettingsDebugWindow: no ad mediation SDK running; no debugger to show", this);
  }));

  InitABPopup();

  _clicks.push_back(PanelButtons::Bind(bInputCancel, *this, "bInputCancel", [this] {
    PanelButtons::SetActive(customInputWindow, *this, "customInputWindow", false);
  }));
  _clicks.push_back(PanelButtons::Bind(bInputOk, *this, "bInputOk", [this] { ConfirmInput(); }));

  AddBuiltInTools();
}

// The match is exact, so case and spaces count: "abc " does not match the identifier "abc".
bool SettingsDebugWindow::IsPasswordValid() const {
  const TrelvoConfig* config = Config();
  // An identifier left empty in the configuration opens nothing, not even
  // for an empty entry.
  return config && !config->gameTrelvoId.empty() && pwdInput && pwdInput->text() == config->gameTrelvoId;
}

// A wrong entry leaves the popup open and turns its text red. A right one is remembered when there
// is a data store; without one the tools open this time, and the next Reset asks again.
void SettingsDebugWindow::ConfirmPassword() {
  if (!IsPasswordValid()) {
    if (Engine::Text* label = pwdInput ? pwdInput->textComponent.Get() : nullptr) label->color = WRONG_PASSWORD_COLOR;
    return;
  }
  TrelvoManager* hub = Hub();
  if (TrelvoDataManager* data = hub ? hub->dataManager().Get() : nullptr) data->SetDebugWindowOpened(true);
  PanelButtons::SetActive(pwdPopup, *this, "pwdPopup", false);
  PanelButtons::SetActive(cheatsWindow, *this, "cheatsWindow", true);
}

void SettingsDebugWindow::InitABPopup() {
  const TrelvoConfig* config = Config();
  if (!bChooseAB) {
    PanelButtons::LogMissing(*this, "bChooseAB", "no A/B sample choice");
    return;
  }
  // With no samples to offer, the button is disabled and the popup's own buttons are left
  // unconnected.
  if (!config || config->ABSamples.empty()) {
    bChooseAB->interactable = false;
    return;
  }
  bChooseAB->interactable = true;
  if (abDropdown) {
    // CONTROL goes first: with samples A and B, index 0 is CONTROL, 1 is A and 2 is B.
    // ChooseSample uses this index to read the option's text.
    std::vector<std::string> options{ABTestingManager::CONTROL};
    options.insert(options.end(), config->ABSamples.begin(), config->ABSamples.end());
    abDropdown->ClearOptions();
    abDropdown->AddOptions(options);
  } else {
    PanelButtons::LogMissing(*this, "abDropdown", "no sample to choose");
  }
  _clicks.push_back(PanelButtons::Bind(
      bChooseAB, *this, "bChooseAB", [this] { PanelButtons::SetActive(abInputWindow, *this, "abInputWindow", true); }));
  _clicks.push_back(PanelButtons::Bind(bAbCancel, *this, "bAbCancel", [this] {
    PanelButtons::SetActive(abInputWindow, *this, "abInputWindow", false);
  }));
  _clicks.push_back(PanelButtons::Bind(bAbOk, *this, "bAbOk", [this] { ChooseSample(); }));
}

void SettingsDebugWindow::ChooseSample() {
  TrelvoManager* hub = Hub();
  ABTestingManager* ab = hub ? hub->abTestingManager().Get() : nullptr;
  TrelvoDataManager* data = hub ? hub->dataManager().Get() : nullptr;
  Engine::Dropdown* dropdown = abDropdown.Get();
  // A missing dropdown gives -1, which the range check below refuses.
  const int index = dropdown ? dropdown->value() : -1;
  // The services and the index are checked before anything is deleted, so a choice that cannot be
  // completed leaves the saved data as it was.
  if (!ab || !data || !dropdown || index < 0 || index >= static_cast<int>(dropdown->options.size())) {
    Engine::Debug::LogError(
        "[Corvane] SettingsDebugWindow: no sample chosen or no A/B and data services; nothing is reset", this);
    return;
  }
  // The order matters from here: the text is converted first, then the data is deleted, and the
  // sample is stored last so that the deletion cannot remove it.
  const std::string sample = ab->ConvertSample(dropdown->options[static_cast<size_t>(index)].text, false);
  ADataManager::DeleteAll(true);
  data->SetPlayerSample(sample);
  Engine::Application::Quit();
}

// Runs the action of the tool clicked last. It works on a copy, since reassigning
// _currentInputAction would otherwise destroy the function while it runs. The popup is hidden
// afterwards whether the action took the value or refused it. Without an input field the action
// gets an empty text.
void SettingsDebugWindow::ConfirmInput() {
  // The action may open the popup again for another tool.
  InputAction action = _currentInputAction;
  if (action) action(customInput ? customInput->text() : std::string());
  PanelButtons::SetActive(customInputWindow, *this, "customInputWindow", false);
}

void SettingsDebugWindow::AddBuiltInTools() {
  // The interval in force: an override of 0 or more wins over the configured one. With 30
  // configured, an override of -1 gives 30 and an override of 0 gives 0. It is worked out at each
  // call, so the popup and the warnings show the value of that moment.
  auto interval = [this]() -> float {
    TrelvoManager* hub = Hub();
    AdsManager* ads = hub ? hub->adsManager().Get() : nullptr;
    if (ads && ads->delayInterstitialOverride >= 0) return ads->delayInterstitialOverride;
    const TrelvoConfig* config = Config();
    return config ? config->InterstitialInterval : 0.0f;
  };
  if (Engine::Button* button = CreateButton(INTERSTITIAL_TOOL)) {
    SetupCustomWindow(
        button,
        [this, interval](const std::string& text) {
          float value = 0;
          // Only a finite number gets past this switch; the other two results warn and return, so
          // the override keeps its old value.
          switch (ParseNumber(text, value)) {
            case Parsed::NotANumber:
              Engine::Debug::LogWarning(
                  fmt::format("[Corvane] SettingsDebugWindow: '{}' is not a number; the interstitial interval stays {}",
                              text, FormatNumber(interval())),
                  this);
              return;
            case Parsed::NotFinite:
              Engine::Debug::LogWarning(
                  fmt::format(
                      "[Corvane] SettingsDebugWindow: '{}' is not a finite number; the interstitial interval stays {}",
                      text, FormatNumber(interval())),
                  this);
              return;
            case Parsed::Number: break;
          }
          TrelvoManager* hub = Hub();
          if (AdsManager* ads = hub ? hub->adsManager().Get() : nullptr)
            ads->delayInterstitialOverride = value;  // below 0: the configured interval again
          else
            Engine::Debug::LogError("[Corvane] SettingsDebugWindow: no advertising service; no interval to change",
                                    this);
        },
        [interval] { return FormatNumber(interval()); });
  }
  // Takes a narrower range than the interval tool: 0 is accepted and stops scaled time, 0.5 halves
  // its speed, and -1 is refused.
  if (Engine::Button* button = CreateButton(TIMESCALE_TOOL)) {
    SetupCustomWindow(
        button,
        [this](const std::string& text) {
          float value = 0;
          const Parsed parsed = ParseNumber(text, value);
          if (parsed == Parsed::NotANumber) {
            Engine::Debug::LogWarning(fmt::format("[Corvane] SettingsDebugWindow: '{}' is not a number; the time "
                                                  "scale stays {}",
                                                  text, FormatNumber(Engine::Time::timeScale())),
                                      this);
            return;
          }
          // A negative scale would run the game backwards and NaN would stop
          // it for good.
          if (parsed == Parsed::NotFinite || value < 0) {
            Engine::Debug::LogWarning(
                fmt::format("[Corvane] SettingsDebugWindow: a time scale of '{}' is refused (0 or "
                            "more, finite); it stays {}",
                            text, FormatNumber(Engine::Time::timeScale())),
                this);
            return;
          }
          Engine::Time::SetTimeScale(value);
        },
        [] { return FormatNumber(Engine::Time::timeScale()); });
  }
}

// Letters and digits are kept, and any other character only marks the start of a new word: "Add
// 100-coins" becomes "bAdd100Coins". Two titles can share a name, as "Win Level" and "win level"
// do.
std::string SettingsDebugWindow::ButtonName(std::string_view buttonTitle) {
  std::string name = "b";
  bool wordStart = true;
  for (char c : buttonTitle) {
    // The cast is needed because isalnum and toupper are undefined for negative char values, which
    // bytes outside ASCII can be.
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    wordStart = false;
  }
  return name;
}

// Adds a clone of the template to the tool list without a click handler, which the caller has to
// connect. The result is null when the template, the list or the clone's Button is missing, so
// callers must test it.
Engine::Button* SettingsDebugWindow::CreateButton(const std::string& buttonTitle) {
  if (!pfDebugButton || !cheatsContent) {
    PanelButtons::LogMissing(*this, pfDebugButton ? "cheatsContent" : "pfDebugButton",
                             fmt::format("the tool '{}' is not added", buttonTitle));
    return nullptr;
  }
  Engine::GameObject* clone = Engine::Instantiate(pfDebugButton, cheatsContent.Get());
  if (!clone) return nullptr;
  clone->name = ButtonName(buttonTitle);
  auto* button = clone->GetComponent<Engine::Button>();
  if (!button) {
    Engine::Debug::LogError(
        fmt::format("[Corvane] SettingsDebugWindow: the tool template has no Button; '{}' is not added", buttonTitle),
        this);
    // Removes the unusable clone at once, so that no dead entry stays in the list.
    Engine::Object::DestroyImmediate(clone);
    return nullptr;
  }
  // Clears listeners that the clone may have brought from the template before the caller connects
  // its own.
  button->onClick.RemoveAllListeners();
  if (auto* label = clone->GetComponentInChildren<Engine::Text>(true)) {
    label->text = buttonTitle;
    // The title is the key of its translation.
    if (auto* element = label->gameObject()->GetComponent<I18nElement>()) element->SetKey(buttonTitle);
  } else {
    // A missing label does not cost the tool: its button is still returned and can be connected.
    Engine::Debug::LogError(
        fmt::format("[Corvane] SettingsDebugWindow: the tool template has no label; '{}' shows no title", buttonTitle),
        this);
  }
  return button;
}

void SettingsDebugWindow::SetupCustomWindow(Engine::Button* button, InputAction onValidate,
                                            CurrentValueSetter currentValue) {
  if (!button) return;
  // Both functions move into the click handler and live as long as its connection. currentValue is
  // called at each click, not at set-up, so the popup opens with the value of that moment.
  _clicks.push_back(
      button->onClick.Connect([this, onValidate = std::move(onValidate), currentValue = std::move(currentValue)] {
        PanelButtons::SetActive(customInputWindow, *this, "customInputWindow", true);
        if (customInput)
          customInput->SetText(currentValue ? currentValue() : std::string());
        else
          PanelButtons::LogMissing(*this, "customInput", "no value can be typed");
        // The popup is shared, so the tool clicked last owns the OK button. This is a copy; the
        // handler keeps its own for the next click.
        _currentInputAction = onValidate;
      }));
}

// Finds a window only after SettingManager::Awake has registered the panel with the hub. Init need
// not have run yet, because CreateButton uses just the template and the list.
SettingsDebugWindow* SettingsDebugWindow::HubWindow(const std::string& buttonTitle) {
  TrelvoManager* hub = Hub();
  SettingManager* panel = hub ? hub->settingManager().Get() : nullptr;
  SettingsDebugWindow* window = panel ? panel->debugWindow.Get() : nullptr;
  if (!window)
    Engine::Debug::LogError(fmt::format(
        "[Corvane] SettingsDebugWindow: the hub has no settings panel with a debug window; '{}' is not added",
        buttonTitle));
  return window;
}

Engine::Button* SettingsDebugWindow::AddDirectCustomDebug(const std::string& buttonTitle,
                                                          std::function<void()> onClick) {
  SettingsDebugWindow* window = HubWindow(buttonTitle);
  Engine::Button* button = window ? window->CreateButton(buttonTitle) : nullptr;
  if (!button) return nullptr;
  // The connection goes into the window's list, not to the caller, so whatever onClick captures
  // must stay valid as long as the window can be clicked. An empty onClick gives a button that
  // does nothing.
  window->_clicks.push_back(button->onClick.Connect([onClick = std::move(onClick)] {
    if (onClick) onClick();
  }));
  return button;
}

Engine::Button* SettingsDebugWindow::AddInputCustomDebug(const std::string& buttonTitle, InputAction onValidate,
                                                         CurrentValueSetter currentValue) {
  SettingsDebugWindow* window = HubWindow(buttonTitle);
  Engine::Button* button = window ? window->CreateButton(buttonTitle) : nullptr;
  if (!button) return nullptr;
  // window cannot be null here, since a button is only made when a window was found.
  window->SetupCustomWindow(button, std::move(onValidate), std::move(currentValue));
  return button;
}

}  // namespace Trelvo::Corvane
