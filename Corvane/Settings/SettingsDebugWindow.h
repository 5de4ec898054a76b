#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Behaviour.h"
#include "Core/Color.h"
#include "Core/Event.h"
#include "Core/Ref.h"

namespace Engine {
class Button;
class Dropdown;
class GameObject;
class InputField;
class Prefab;
class Transform;
}  // namespace Engine

namespace Trelvo::Corvane {

class TrelvoConfig;

// The developer tools behind the settings panel's version line, locked by
// the game's identifier at the publisher (the configuration's gameTrelvoId).
// Once the right identifier has been confirmed on a device, the data store
// remembers it and later openings go straight to the tool list. The list
// holds the two built-in tools (interstitial interval, time scale), the
// buttons the game adds at start-up, in the order added, the mediation
// SDK's debugger screen and the choice of A/B sample. Tools that take a
// value share one input popup, opened with the current value.
//
// A child of the panel, inactive until opened; the panel calls Init from its
// start hook.
class SettingsDebugWindow : public Engine::Behaviour {
 public:
  using CurrentValueSetter = std::function<std::string()>;
  using InputAction = std::function<void(const std::string&)>;

  static constexpr Engine::Color TEXT_COLOR{0, 0, 0, 1};
  static constexpr Engine::Color WRONG_PASSWORD_COLOR{1, 0, 0, 1};
  static constexpr const char* INTERSTITIAL_TOOL = "Change Interstitial Delay";
  static constexpr const char* TIMESCALE_TOOL = "Change Timescale";

  Engine::Ref<Engine::GameObject> pwdPopup;
  Engine::Ref<Engine::InputField> pwdInput;
  Engine::Ref<Engine::Button> bPwdCancel;
  Engine::Ref<Engine::Button> bPwdOk;
  Engine::Ref<Engine::GameObject> cheatsWindow;
  Engine::Ref<Engine::Button> bClose;
  // A button with a text label among its children; cloned per tool.
  std::shared_ptr<Engine::Prefab> pfDebugButton;
  Engine::Ref<Engine::Transform> cheatsContent;
  Engine::Ref<Engine::Button> bMediationDebugger;
  Engine::Ref<Engine::Button> bChooseAB;
  Engine::Ref<Engine::GameObject> abInputWindow;
  Engine::Ref<Engine::Dropdown> abDropdown;
  Engine::Ref<Engine::Button> bAbCancel;
  Engine::Ref<Engine::Button> bAbOk;
  Engine::Ref<Engine::GameObject> customInputWindow;
  Engine::Ref<Engine::InputField> customInput;
  Engine::Ref<Engine::Button> bInputCancel;
  Engine::Ref<Engine::Button> bInputOk;

  void Init();

  // Tool buttons on the debug window of the hub's settings panel, which
  // must be registered by then; nullptr (logged) without one.
  static Engine::Button* AddDirectCustomDebug(const std::string& buttonTitle, std::function<void()> onClick);
  static Engine::Button* AddInputCustomDebug(const std::string& buttonTitle, InputAction onValidate,
                                             CurrentValueSetter currentValue = nullptr);
  // A click on `button` opens the input popup showing currentValue() ("" without one);
  // its OK hands the typed text to `onValidate`.
  void SetupCustomWindow(Engine::Button* button, InputAction onValidate, CurrentValueSetter currentValue);

  // A tool's object name: "b" and the title's words run together ("Win
  // Level" -> "bWinLevel"), so scripts can name it.
  static std::string ButtonName(std::string_view buttonTitle);

  void Reflect(Engine::Reflector& r) override;

 protected:
  void OnEnable() override;

 private:
  static SettingsDebugWindow* HubWindow(const std::string& buttonTitle);
  Engine::Button* CreateButton(const std::string& buttonTitle);
  bool IsPasswordValid() const;
  void Reset();
  void ConfirmPassword();
  void InitABPopup();
  void ChooseSample();
  void ConfirmInput();
  void AddBuiltInTools();
  const TrelvoConfig* Config() const;

  InputAction _currentInputAction;
  std::vector<Engine::Connection> _clicks;
  Engine::Connection _pwdTyping;
};

}  // namespace Trelvo::Corvane
