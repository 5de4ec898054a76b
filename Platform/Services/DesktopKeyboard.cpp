/*
 * Hands out one keyboard session at a time, shared with the caller, who sees its text and status
 * change in place. Input events and the direct calls both act on the latest session.
 */
#include "Services/DesktopKeyboard.h"

#include "Services/DesktopKeyboardScreen.h"

namespace Engine {

DesktopKeyboard::DesktopKeyboard() = default;
DesktopKeyboard::~DesktopKeyboard() = default;

DesktopKeyboardScreen* DesktopKeyboard::screen() const { return _screen.Get(); }

std::shared_ptr<OnScreenKeyboard> DesktopKeyboard::Open(const KeyboardRequest& request) {
  _requests.push_back(request);
  // A refused request is still recorded, and the previous session stays open.
  if (!available) return nullptr;
  if (_last) _last->Close(OnScreenKeyboard::Status::LostFocus);
  _last = std::make_shared<OnScreenKeyboard>(request);
  if (overlay) {
    // One overlay per engine: a new engine (the next test, the next run)
    // gets its own.
    if (!_screen) _screen = DesktopKeyboardScreen::Create();
    if (DesktopKeyboardScreen* screen = _screen.Get()) screen->Show(_last);
  }
  return _last;
}

void DesktopKeyboard::Pump(const std::vector<TextInputEvent>& events) {
  for (const TextInputEvent& e : events) {
    // Checked per event because Enter closes the session mid-batch: of "a", Enter, "b" only "a" is
    // added.
    if (!_last || !_last->active()) return;
    switch (e.kind) {
      case TextInputEvent::Kind::Text: _last->SetText(_last->text() + e.text); break;
      case TextInputEvent::Kind::Backspace: _last->Backspace(); break;
      case TextInputEvent::Kind::Enter: Confirm(); break;
    }
  }
}

// Replaces the whole text, where a Text event in Pump appends to it.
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
