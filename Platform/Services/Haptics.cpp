#include "Services/Haptics.h"

#include "Services/DesktopHaptics.h"

namespace Engine {

namespace {
std::unique_ptr<Haptics>& Installed() {
  static std::unique_ptr<Haptics> haptics;
  return haptics;
}
}  // namespace

Haptics& Haptics::Current() {
  auto& h = Installed();
  if (!h) h = std::make_unique<DesktopHaptics>();
  return *h;
}

void Haptics::Install(std::unique_ptr<Haptics> haptics) { Installed() = std::move(haptics); }

}  // namespace Engine
