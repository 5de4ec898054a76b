/*
 * Keeps the process's one haptics object in a function-local static, created on first use.
 */
#include "Services/Haptics.h"

#include "Services/DesktopHaptics.h"

namespace Engine {

namespace {
std::unique_ptr<Haptics>& InstalledHaptics() {
  static std::unique_ptr<Haptics> haptics;
  return haptics;
}
}  // namespace

Haptics& Haptics::Current() {
  auto& h = InstalledHaptics();
  if (!h) h = std::make_unique<DesktopHaptics>();
  return *h;
}

// Destroys the previous package, so a reference from Current must not be kept across this call.
void Haptics::Install(std::unique_ptr<Haptics> haptics) { InstalledHaptics() = std::move(haptics); }

}  // namespace Engine
