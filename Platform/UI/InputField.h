#pragma once

#include <memory>
#include <string>

#include "Core/Event.h"
#include "Core/Ref.h"
#include "Core/ReflectEnum.h"
#include "UI/Selectable.h"

namespace Engine {

class Reflector;

class Graphic;
class OnScreenKeyboard;
class Text;

// A one-line text entry. A press on it focuses it (it becomes the event
// system's selection); while focused it takes the frame's text input events:
// typed text is appended (up to characterLimit code points, control
// characters dropped), Backspace removes the last code point, Enter submits
// (onSubmit, then onEndEdit) and drops the focus. A press elsewhere ends the
// edit too (onEndEdit). The label (textComponent) shows the text, or one
// asteriskChar per code point for passwords, never interpreting markup; the
// placeholder is shown while the text is empty.
//
// Where the platform shows an on-screen keyboard (Keyboard::isSupported),
// focusing the field opens one with the field's text, limit and masking,
// and the edit belongs to it: the field follows the keyboard's text each
// frame, and the edit ends when the keyboard closes: confirmed (onSubmit,
// then onEndEdit), cancelled (the text from before the edit comes back, then
// onEndEdit) or having lost the focus (onEndEdit). Presses on the keyboard
// do not end the edit.
class InputField : public Selectable {
 public:
  enum class ContentType { Standard, Password };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  ContentType contentType = ContentType::Standard;
  // 0: no limit.
  int characterLimit = 0;
  char asteriskChar = '*';
  bool readOnly = false;

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Event<const std::string&> onSubmit;

  const std::string& text() const { return _text; }
  // Cut to characterLimit; raises onValueChanged when the text changes.
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);

  bool isFocused() const { return _focused; }
  void ActivateInputField();
  // Ends the edit (onEndEdit) if focused.
  void DeactivateInputField();

  // What the label shows.
  std::string DisplayedText() const;

  bool AcceptsSelection() const override { return true; }
  void OnSelect() override { ActivateInputField(); }
  void OnDeselect() override;

  std::string TypeName() const override { return "InputField"; }
  void Reflect(Reflector& r) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  std::string Limited(std::string value) const;
  void Set(std::string value, bool notify);
  void UpdateLabel();
  void OpenKeyboard();
  // Follows the open keyboard; ends the edit once it has closed.
  void FollowKeyboard();

  std::string _text;
  bool _focused = false;
  std::shared_ptr<OnScreenKeyboard> _keyboard;
  std::string _textBeforeEdit;
};

}  // namespace Engine

template <>
struct Engine::ReflectEnum<Engine::InputField::ContentType> {
  static constexpr std::pair<Engine::InputField::ContentType, std::string_view> names[] = {
      {Engine::InputField::ContentType::Standard, "Standard"}, {Engine::InputField::ContentType::Password, "Password"}};
};
