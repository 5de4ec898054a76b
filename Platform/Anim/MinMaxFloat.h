#pragma once

#include <optional>

#include "App/Random.h"

namespace Engine {

// A designer value that is either a constant (`min` alone) or drawn between
// `min` and `max` (both included) each time it is used. Reflected as two
// fields, "startSize": 1 and, for a random value, "startSizeMax": 2.
struct MinMaxFloat {
  float min = 0;
  std::optional<float> max;

  constexpr MinMaxFloat() = default;
  constexpr MinMaxFloat(float constant) : min(constant) {}  // NOLINT: reads like a float
  static constexpr MinMaxFloat Between(float a, float b) {
    MinMaxFloat v(a);
    v.max = b;
    return v;
  }

  // Draws from `rng` only when random, so constants leave the sequence alone.
  float Sample(Random& rng) const { return max ? rng.Range(min, *max) : min; }
};

}  // namespace Engine
