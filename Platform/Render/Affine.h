#pragma once

#include "Core/Quaternion.h"
#include "Core/Transform.h"
#include "Core/Vector3.h"

namespace Engine {

// Local to world for points, as three axes and an origin: the draw walks
// compose it once per object from its parent's, instead of every sprite or
// corner climbing the hierarchy.
struct Affine {
  Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, t;

  Vector3 Apply(Vector3 p) const { return x * p.x + y * p.y + z * p.z + t; }
  Vector3 Direction(Vector3 d) const { return x * d.x + y * d.y + z * d.z; }

  // This placement followed by `child`'s local position, rotation and scale.
  Affine Child(const Transform& child) const {
    // The rotation's basis straight from the quaternion: cheaper than
    // rotating three axes, and most objects are not rotated at all.
    const Quaternion q = child.localRotation();
    const Vector3 sc = child.localScale();
    Vector3 sx{sc.x, 0, 0}, sy{0, sc.y, 0}, sz{0, 0, sc.z};
    if (!(q == Quaternion::Identity())) {
      float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
      float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
      sx = Vector3(1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)) * sc.x;
      sy = Vector3(2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)) * sc.y;
      sz = Vector3(2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)) * sc.z;
    }
    return {Direction(sx), Direction(sy), Direction(sz), Apply(child.localPosition())};
  }
};

}  // namespace Engine
