#pragma once

#include "Core/Vector3.h"

namespace Engine {

// Rotations as unit quaternions; Euler angles in degrees, applied z, then x,
// then y, as the 3D engines our content comes from do.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {}; }
  static Quaternion Euler(Vector3 degrees);
  static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  Vector3 EulerAngles() const;
  // EulerAngles() with axis 0, 1 or 2 (x, y, z) replaced by `degrees`, the
  // replaced one never computed: what an animated angle writes back.
  Vector3 EulerAnglesWith(int axis, float degrees) const;
  // Euler(EulerAnglesWith(2, degrees)), to the bit: a 2D rig's bone turned
  // to a new angle about z, every frame.
  Quaternion WithEulerZ(float degrees) const;
  Quaternion Inverse() const { return {-x, -y, -z, w}; }

  Quaternion operator*(const Quaternion& q) const;
  // Inline: the transform walks turn a point once per level of the hierarchy.
  Vector3 operator*(Vector3 v) const {
    // v' = v + 2w(u x v) + 2u x (u x v), u the vector part.
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  bool operator==(const Quaternion&) const = default;
};

}  // namespace Engine
