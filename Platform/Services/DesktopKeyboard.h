#pragma once

#include <memory>
#include <vector>

#include "Core/Ref.h"
#include "Services/Keyboard.h"

namespace Engine {

class DesktopKeyboardScreen;

// The desktop stand-in for the on-screen keyboard: it records every request
// and hands out keyboards that stay Visible until someone types into them and
// closes them (a test, or the text-entry overlay). One keyboard is open at a
// time, as on phones: opening another closes the previous one with
// LostFocus. Pumped with the frame's text input, typed text goes into the
// open keyboard, backspace takes the last character off and enter confirms.
//
// With `overlay` on, every keyboard it opens is drawn in the running engine
// (DesktopKeyboardScreen: the typed text, keys, OK and Cancel), so text can
// be entered with a mouse alone, and input fields edit through it as they
// do through a phone's keyboard. The program turns it on; bare engines in
// tests leave it off and their input fields take the typing directly.
class DesktopKeyboard : public Keyboard {
 public:
  DesktopKeyboard();
  ~DesktopKeyboard() override;

  std::shared_ptr<OnScreenKeyboard> Open(const KeyboardRequest& request) override;
  void Pump(const std::vector<TextInputEvent>& events) override;
  bool isSupported() const override { return overlay && available; }

  // False makes Open return nullptr, as on a device without text entry.
  bool available = true;
  bool overlay = false;

  const std::vector<KeyboardRequest>& requests() const { return _requests; }
  // The keyboard opened last, or nullptr.
  std::shared_ptr<OnScreenKeyboard> last() const { return _last; }
  // The overlay drawn in the running engine, once a keyboard has been shown.
  DesktopKeyboardScreen* screen() const;

  // Typing into the open keyboard, then closing it.
  void Type(const std::string& text);
  void Confirm();
  void Cancel();

 private:
  std::vector<KeyboardRequest> _requests;
  std::shared_ptr<OnScreenKeyboard> _last;
  Ref<DesktopKeyboardScreen> _screen;
};

}  // namespace Engine
