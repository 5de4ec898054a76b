#pragma once

#include <cstdint>

#include "Services/Haptics.h"

namespace Engine {

// The desktop stand-in for the haptics package: a desktop cannot vibrate, so
// each pattern becomes a trace line of kind "haptics" naming the preset and
// its number, which the headless runs and their tests read.
class DesktopHaptics : public Haptics {
 public:
  void Play(HapticPattern pattern) override;

  int64_t playedCount() const { return _played; }

 private:
  int64_t _played = 0;
};

}  // namespace Engine
