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

  // A time no clock reaches (about 292,000 years): a wait, tween or delay
  // that ends there never ends.
  static constexpr int64_t NEVER = INT64_MAX;

  // Seconds to whole microseconds, rounded. Saturating: a length past what
  // the clocks count, infinity included, is NEVER (or -NEVER when negative);
  // NaN, no length at all, is 0 with one error line.
  static int64_t ToMicros(double seconds) {
    const double us = seconds * 1e6;
    if (std::isnan(us)) {
      ReportNan();
      return 0;
    }
    return RoundMicros(us);
  }
  static double ToSeconds(int64_t micros) { return static_cast<double>(micros) / 1e6; }
  // The deadline `durationUs` after `nowUs`, stopping at +-NEVER instead of
  // wrapping: a deadline past the end of time stays there.
  static constexpr int64_t After(int64_t nowUs, int64_t durationUs) {
    if (durationUs > 0 && nowUs > NEVER - durationUs) return NEVER;
    if (durationUs < 0 && nowUs < -NEVER - durationUs) return -NEVER;
    return nowUs + durationUs;
  }

  // Advances one frame by `realDeltaUs` of wall time.
  void Advance(int64_t realDeltaUs) {
    if (realDeltaUs < 0) realDeltaUs = 0;
    unscaledDeltaUs = realDeltaUs > MAX_REAL_DELTA_US ? MAX_REAL_DELTA_US : realDeltaUs;
    // A time scale of 1e30 runs game time to its end, never past it.
    const double scaled = static_cast<double>(unscaledDeltaUs) * timeScale;
    deltaUs = scaled > 0 ? RoundMicros(scaled) : 0;
    realtimeUs = After(realtimeUs, realDeltaUs);
    unscaledTimeUs += unscaledDeltaUs;
    timeUs = After(timeUs, deltaUs);
    ++frameCount;
  }

 private:
  // Rounded, saturating at +-NEVER (the bound sits below INT64_MAX, where
  // llround is still exact and defined).
  static int64_t RoundMicros(double us) {
    constexpr double LIMIT_US = 9.2e18;
    if (us >= LIMIT_US) return NEVER;
    if (us <= -LIMIT_US) return -NEVER;
    return static_cast<int64_t>(std::llround(us));
  }
  static void ReportNan();
};

enum class TimeKind { Game, Real };

template <>
struct ReflectEnum<TimeKind> {
  static constexpr std::pair<TimeKind, std::string_view> names[] = {{TimeKind::Game, "Game"}, {TimeKind::Real, "Real"}};
};

}  // namespace Engine
