#pragma once

#include "Core/Vector2.h"

namespace Engine {

class Reflector;

// An axis-aligned rectangle: the corner with the smallest coordinates and a
// size. In UI space y grows upwards, so (x, y) is the lower-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static constexpr Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 position() const { return {x, y}; }

  // Edges included, so a point exactly on the border of a button is over it.
  constexpr bool Contains(Vector2 p) const { return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax(); }

  constexpr bool operator==(const Rect&) const = default;

  void Reflect(Reflector& r);
};

}  // namespace Engine
