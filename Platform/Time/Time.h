#pragma once

#include <cstdint>

#include "Time/Clock.h"

namespace Engine {

// Read access to the running engine's clocks, in seconds. With no engine
// running every value reads as zero (and the time scale as one).
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are clamped to 0
  static int64_t frameCount();

  // The integer clock of the given kind, for deadlines.
  static int64_t NowUs(TimeKind kind);
};

}  // namespace Engine
