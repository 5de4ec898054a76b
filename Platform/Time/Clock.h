#pragma once

#include <cmath>
#include <cstdint>

#include "Core/ReflectEnum.h"

namespace Engine {

// The engine's clocks in whole microseconds. Every wait and tween converts its
// duration once, with rounding, and compares deadlines in integers, so equal
// lengths started in the same frame end in the same frame and fixed steps add
// up exactly (a double accumulator drifts over a few seconds).
struct Clock {
  static constexpr int64_t MAX_REAL_DELTA_US = 333333;  // one third of a second

  int64_t timeUs = 0;          // game time since start-up
  int64_t unscaledTimeUs = 0;  // real time since start-up, capped per frame
  int64_t deltaUs = 0;
  int64_t unscaledDeltaUs = 0;
  int64_t realtimeUs = 0;  // uncapped real time since start-up
  float timeScale = 1.0f;
  int64_t frameCount = 0;

  static int64_t ToMicros(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e6)); }
  static double ToSeconds(int64_t micros) { return static_cast<double>(micros) / 1e6; }

  // Advances one frame by `realDeltaUs` of wall time.
  void Advance(int64_t realDeltaUs) {
    if (realDeltaUs < 0) realDeltaUs = 0;
    realtimeUs += realDeltaUs;
    unscaledDeltaUs = realDeltaUs > MAX_REAL_DELTA_US ? MAX_REAL_DELTA_US : realDeltaUs;
    deltaUs = static_cast<int64_t>(std::llround(static_cast<double>(unscaledDeltaUs) * timeScale));
    unscaledTimeUs += unscaledDeltaUs;
    timeUs += deltaUs;
    ++frameCount;
  }
};

enum class TimeKind { Game, Real };

template <>
struct ReflectEnum<TimeKind> {
  static constexpr std::pair<TimeKind, std::string_view> names[] = {{TimeKind::Game, "Game"}, {TimeKind::Real, "Real"}};
};

}  // namespace Engine
