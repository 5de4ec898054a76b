#pragma once

#include <memory>

#include "Services/HapticPattern.h"

namespace Engine {

// The platform's haptics package: plays one preset pattern at a time, and
// what it feels like is the package's own. Phones have one; the desktop and
// headless builds use DesktopHaptics. Main thread only.
class Haptics {
 public:
  virtual ~Haptics() = default;

  virtual void Play(HapticPattern pattern) = 0;

  // The installed package; a DesktopHaptics until something else is installed.
  static Haptics& Current();
  // Replaces the installed package (nullptr puts a fresh DesktopHaptics back).
  static void Install(std::unique_ptr<Haptics> haptics);
};

}  // namespace Engine
