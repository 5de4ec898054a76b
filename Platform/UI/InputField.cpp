/*
 * Holds one line of text and edits it from the frame's text events or, while a keyboard object is
 * held, from that keyboard's text alone. Edits pass through Set, which filters, stores, refreshes
 * the label and then notifies. The ways an edit ends meet in DeactivateInputField, where the
 * _focused flag makes a repeated or nested call return at once. Listeners run in the middle of
 * these steps, so code after them checks that the field still exists.
 */
#include "UI/InputField.h"

#include "Input/Input.h"
#include "Services/Keyboard.h"
#include "UI/EventSystem.h"
#include "UI/Graphic.h"
#include "UI/Text.h"
#include "UI/UIReflect.h"
#include "UI/Utf8.h"

namespace Engine {

std::string InputField::Limited(std::string value) const {
  // One line of printable text: control characters (newlines, tabs) go.
  std::string clean;
  clean.reserve(value.size());
  // The cast keeps UTF-8 bytes of 0x80 and above, which a signed char would make negative.
  // Filtering comes before the cut, so dropped characters use up no limit: "a\tbcd" with limit 3
  // gives "abc".
  for (char c : value)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
  if (characterLimit > 0) clean = std::string(Utf8::Prefix(clean, static_cast<size_t>(characterLimit)));
  return clean;
}

void InputField::Set(std::string value, bool notify) {
  value = Limited(std::move(value));
  // Compared after filtering, so typing beyond the limit raises no event.
  if (value == _text) return;
  _text = std::move(value);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(_text);
}

void InputField::SetText(std::string value) { Set(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

std::string InputField::DisplayedText() const {
  if (contentType != ContentType::Password) return _text;
  return std::string(Utf8::Count(_text), asteriskChar);
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || _focused) return;
  _focused = true;
  _textBeforeEdit = _text;
  OpenKeyboard();
}

void InputField::OpenKeyboard() {
  Keyboard& keyboard = Keyboard::Current();
  if (!keyboard.isSupported()) return;
  KeyboardRequest request;
  request.text = _text;
  request.secure = contentType == ContentType::Password;
  request.characterLimit = characterLimit;
  if (auto* hint = dynamic_cast<Text*>(placeholder.Get())) request.placeholder = hint->text;
  _keyboard = keyboard.Open(request);
}

void InputField::OnDeselect() {
  // The press went to the keyboard in front of everything; the keyboard
  // decides when this edit ends.
  if (_keyboard && _keyboard->active()) return;
  DeactivateInputField();
}

void InputField::FollowKeyboard() {
  Ref<InputField> self(this);
  if (_keyboard->text() != _text) SetText(_keyboard->text());
  // A listener of SetText may have destroyed the field or ended the edit, which empties _keyboard.
  if (!self || !_keyboard || _keyboard->active()) return;
  switch (_keyboard->status()) {
    case OnScreenKeyboard::Status::Done: onSubmit.Invoke(_text); break;
    case OnScreenKeyboard::Status::Canceled: SetText(_textBeforeEdit); break;
    default: break;
  }
  if (self) DeactivateInputField();
}

void InputField::DeactivateInputField() {
  if (!_focused) return;
  _focused = false;
  // Taking the keyboard out of the member first means OnDeselect, if the deselection below calls
  // it, finds none to wait for.
  if (std::shared_ptr<OnScreenKeyboard> keyboard = std::move(_keyboard))
    keyboard->Close(OnScreenKeyboard::Status::LostFocus);
  // Clears the selection only while it is still this object, so one that has moved elsewhere
  // stays.
  if (EventSystem* es = EventSystem::Find(); es && es->currentSelectedGameObject() == gameObject())
    es->SetSelectedGameObject(nullptr);
  onEndEdit.Invoke(_text);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  if (!_focused) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  if (_keyboard) {
    FollowKeyboard();
    return;
  }
  // Listeners may destroy this field; stop at once if they do.
  Ref<InputField> self(this);
  for (const TextInputEvent& e : Input::Current().textEvents()) {
    if (!self || !_focused) break;
    switch (e.kind) {
      case TextInputEvent::Kind::Text:
        if (!readOnly) SetText(_text + e.text);
        break;
      case TextInputEvent::Kind::Backspace:
        if (!readOnly && !_text.empty()) {
          std::string shorter = _text;
          Utf8::PopBack(shorter);
          SetText(std::move(shorter));
        }
        break;
      case TextInputEvent::Kind::Enter:
        onSubmit.Invoke(_text);
        if (self) DeactivateInputField();
        break;
    }
  }
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  // Repeated each frame because contentType, asteriskChar and the label references are public
  // fields that change without a call here.
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.Get()) {
    label->supportRichText = false;
    label->text = DisplayedText();
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("textComponent", textComponent);
  r.Field("placeholder", placeholder);
  r.Field("contentType", contentType);
  r.Field("characterLimit", characterLimit);
  r.Field("readOnly", readOnly);
  r.Field("text", _text);
  // Reflection writes _text directly, so the limit and filter are applied here, after
  // characterLimit has been read and without raising onValueChanged.
  if (r.mode() == Reflector::Mode::Read || r.mode() == Reflector::Mode::Apply) _text = Limited(_text);
}

}  // namespace Engine
