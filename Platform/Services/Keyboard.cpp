/*
 * Holds the process's one keyboard service in a function-local static and makes the default on
 * demand.
 */
#include "Services/Keyboard.h"

#include "Services/DesktopKeyboard.h"

namespace Engine {

namespace {
std::unique_ptr<Keyboard>& InstalledKeyboard() {
  static std::unique_ptr<Keyboard> keyboard;
  return keyboard;
}
}  // namespace

Keyboard& Keyboard::Current() {
  auto& k = InstalledKeyboard();
  if (!k) k = std::make_unique<DesktopKeyboard>();
  return *k;
}

// The old service is destroyed here, which invalidates references taken from Current earlier.
void Keyboard::Install(std::unique_ptr<Keyboard> keyboard) { InstalledKeyboard() = std::move(keyboard); }

}  // namespace Engine
