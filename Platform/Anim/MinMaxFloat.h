#pragma once

#include "App/Random.h"

namespace Engine {

// A designer value that is either a constant or drawn between two bounds
// (both included) each time it is used.
struct MinMaxFloat {
  float min = 0;
  float max = 0;
  bool random = false;

  constexpr MinMaxFloat() = default;
  constexpr MinMaxFloat(float constant) : min(constant), max(constant) {}  // NOLINT: reads like a float
  static constexpr MinMaxFloat Between(float a, float b) {
    MinMaxFloat v(a);
    v.max = b;
    v.random = true;
    return v;
  }

  // Draws from `rng` only when random, so constants leave the sequence alone.
  float Sample(Random& rng) const { return random ? rng.Range(min, max) : min; }
};

}  // namespace Engine
