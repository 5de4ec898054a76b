#pragma once

#include "Core/Vector3.h"

namespace Engine {

// A half-line: where it starts and the unit direction it goes.
struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
