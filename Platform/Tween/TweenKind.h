#pragma once

#include <cstdint>

namespace Engine {

// What a tween writes to. FloatPointer is the fast path: a float owned by the
// target, written without any indirect call.
enum class TweenKind : uint8_t {
  FloatPointer,
  Float,
  Vector3,
  Color,
  Position,
  LocalPosition,
  PositionAxis,
  LocalPositionAxis,
  Scale,
  Jump,
  LocalJump,
  Shake,
  Counter,
};

}  // namespace Engine
