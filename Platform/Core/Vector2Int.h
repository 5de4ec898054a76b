#pragma once

#include <ostream>

#include "Core/ReflectValue.h"

namespace Engine {

// A pair of whole numbers: a grid cell, or a designer range such as an enemy
// count drawn from x to y - 1. Written [1, 3] in content ({ "x": 1, "y": 3 }
// also reads, and sets only the axes it names).
struct Vector2Int {
  int x = 0, y = 0;

  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

  constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
  constexpr bool operator==(const Vector2Int&) const = default;

  static constexpr Vector2Int Zero() { return {}; }
  static constexpr Vector2Int One() { return {1, 1}; }

  friend std::ostream& operator<<(std::ostream& os, Vector2Int v) { return os << '[' << v.x << ", " << v.y << ']'; }
};

template <>
struct ReflectValue<Vector2Int> {
  static bool Read(ValueReader& in, const Json& j, Vector2Int& value);
  static Json Write(const Vector2Int& value);
};

}  // namespace Engine
