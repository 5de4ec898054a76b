#pragma once

#include <memory>
#include <vector>

#include "Input/Input.h"
#include "Services/OnScreenKeyboard.h"

namespace Engine {

// The platform's on-screen keyboard. Phones show their own; the desktop and
// headless builds use DesktopKeyboard, a recording stand-in that tests and
// the text-entry overlay drive. Main thread only.
class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Shows a keyboard; nullptr when none can be shown (no text entry on this
  // device, or one is already open and the platform allows only one).
  virtual std::shared_ptr<OnScreenKeyboard> Open(const KeyboardRequest& request) = 0;
  // Once per frame with the frame's typed text and keys (the window's text
  // input, or a script's type and key lines). Phones type on their own.
  virtual void Pump(const std::vector<TextInputEvent>& events) { (void)events; }
  // Whether input fields edit through this keyboard: true where one is shown
  // on screen (phones, the desktop stand-in with its overlay); elsewhere a
  // focused field takes the frame's typing itself.
  virtual bool isSupported() const { return true; }

  // The installed keyboard; a DesktopKeyboard until something else is installed.
  static Keyboard& Current();
  // Replaces the installed keyboard (nullptr puts a fresh DesktopKeyboard back).
  static void Install(std::unique_ptr<Keyboard> keyboard);
};

}  // namespace Engine
