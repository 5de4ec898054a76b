#pragma once

#include <memory>
#include <vector>

#include "Services/Keyboard.h"

namespace Engine {

// The desktop stand-in for the on-screen keyboard: it records every request
// and hands out keyboards that stay Visible until someone types into them and
// closes them (a test, or the window's text-entry overlay). One keyboard is
// open at a time, as on phones: opening another closes the previous one with
// LostFocus. Pumped with the frame's text input, typed text goes into the
// open keyboard, backspace takes the last character off and enter confirms.
class DesktopKeyboard : public Keyboard {
 public:
  std::shared_ptr<OnScreenKeyboard> Open(const KeyboardRequest& request) override;
  void Pump(const std::vector<TextInputEvent>& events) override;

  // False makes Open return nullptr, as on a device without text entry.
  bool available = true;

  const std::vector<KeyboardRequest>& requests() const { return _requests; }
  // The keyboard opened last, or nullptr.
  std::shared_ptr<OnScreenKeyboard> last() const { return _last; }

  // Typing into the open keyboard, then closing it.
  void Type(const std::string& text);
  void Confirm();
  void Cancel();

 private:
  std::vector<KeyboardRequest> _requests;
  std::shared_ptr<OnScreenKeyboard> _last;
};

}  // namespace Engine
