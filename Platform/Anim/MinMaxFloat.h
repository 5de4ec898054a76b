#pragma once

#include <optional>

#include "App/Random.h"
#include "Core/ReflectValue.h"

namespace Engine {

// A designer value that is either a constant (`min` alone) or drawn between
// `min` and `max` (both included) each time it is used. One field in
// content: `1` for a constant, `[1, 2]` for a range.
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

  constexpr bool operator==(const MinMaxFloat&) const = default;
};

template <>
struct ReflectValue<MinMaxFloat> {
  static bool Read(ValueReader& in, const Json& j, MinMaxFloat& value);
  static Json Write(const MinMaxFloat& value);
};

}  // namespace Engine
