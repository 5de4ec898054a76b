#include "Services/Keyboard.h"

#include "Services/DesktopKeyboard.h"

namespace Engine {

namespace {
std::unique_ptr<Keyboard>& Installed() {
  static std::unique_ptr<Keyboard> keyboard;
  return keyboard;
}
}  // namespace

Keyboard& Keyboard::Current() {
  auto& k = Installed();
  if (!k) k = std::make_unique<DesktopKeyboard>();
  return *k;
}

void Keyboard::Install(std::unique_ptr<Keyboard> keyboard) { Installed() = std::move(keyboard); }

}  // namespace Engine
