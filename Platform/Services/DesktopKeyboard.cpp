#include "Services/DesktopKeyboard.h"

namespace Engine {

std::shared_ptr<OnScreenKeyboard> DesktopKeyboard::Open(const KeyboardRequest& request) {
  _requests.push_back(request);
  if (!available) return nullptr;
  if (_last) _last->Close(OnScreenKeyboard::Status::LostFocus);
  _last = std::make_shared<OnScreenKeyboard>(request);
  return _last;
}

void DesktopKeyboard::Pump(const std::vector<TextInputEvent>& events) {
  for (const TextInputEvent& e : events) {
    if (!_last || !_last->active()) return;
    switch (e.kind) {
      case TextInputEvent::Kind::Text: _last->SetText(_last->text() + e.text); break;
      case TextInputEvent::Kind::Backspace: {
        std::string text = _last->text();
        // Back to the start of the last UTF-8 code point.
        size_t cut = text.size();
        while (cut > 0 && (static_cast<unsigned char>(text[cut - 1]) & 0xC0) == 0x80) --cut;
        if (cut > 0) --cut;
        _last->SetText(text.substr(0, cut));
        break;
      }
      case TextInputEvent::Kind::Enter: Confirm(); break;
    }
  }
}

void DesktopKeyboard::Type(const std::string& text) {
  if (_last) _last->SetText(text);
}

void DesktopKeyboard::Confirm() {
  if (_last) _last->Close(OnScreenKeyboard::Status::Done);
}

void DesktopKeyboard::Cancel() {
  if (_last) _last->Close(OnScreenKeyboard::Status::Canceled);
}

}  // namespace Engine
