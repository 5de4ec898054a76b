#pragma once

#include "Core/Color.h"
#include "Core/Vector3.h"

namespace Engine {

// Up to four animated components (x, y, z, w or r, g, b, a).
struct TweenValue {
  float x = 0, y = 0, z = 0, w = 0;

  static TweenValue Of(float v) { return {v, 0, 0, 0}; }
  static TweenValue Of(Vector3 v) { return {v.x, v.y, v.z, 0}; }
  static TweenValue Of(Color c) { return {c.r, c.g, c.b, c.a}; }
  Vector3 AsVector3() const { return {x, y, z}; }
  Color AsColor() const { return {x, y, z, w}; }

  // Exact at both ends, so a finished tween sits on its end (or start) value.
  static TweenValue Lerp(const TweenValue& a, const TweenValue& b, float t) {
    if (t == 0) return a;
    if (t == 1) return b;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
};

}  // namespace Engine
