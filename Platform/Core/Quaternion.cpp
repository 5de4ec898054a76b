#include "Core/Quaternion.h"

#include <cmath>
#include <numbers>

namespace Engine {

namespace {
constexpr float DEG2RAD = std::numbers::pi_v<float> / 180.0f;
constexpr float RAD2DEG = 180.0f / std::numbers::pi_v<float>;

float NormalizeAngle(float degrees) {
  // fmod is exact: inside [0, 360) (+0 and -0 included) it returns its
  // argument, so the call is only made outside.
  float a = degrees >= 0 && degrees < 360.0f ? degrees : std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 359.9995f) a = 0;  // keep 360 - epsilon from reading as a full turn
  return a;
}

// asin and atan2 where a turn about z alone gives them a (signed) zero: the
// result is that zero, to the bit (asin(±0) = ±0, atan2(±0, x > 0) = ±0),
// without the call. Animation reads a rotation this way every frame.
float Asin(float v) { return v == 0 ? v : std::asin(v); }
float Atan2(float y, float x) { return y == 0 && x > 0 ? y : std::atan2(y, x); }

// A turn about an axis of length 1 (which normalising returns unchanged).
Quaternion AngleAxisUnit(float degrees, Vector3 n) {
  float half = degrees * DEG2RAD * 0.5f;
  // The animated rotations of the 2D rigs turn about z only: every frame
  // composes two turns of (signed) zero. sin(±0) is ±0 and cos(±0) is 1, to
  // the bit, so they are not computed.
  if (half == 0) return {n.x * half, n.y * half, n.z * half, 1.0f};
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) { return AngleAxisUnit(degrees, axis.Normalized()); }

Quaternion Quaternion::Euler(Vector3 d) {
  // Applied in the order z, x, y: q = qy * qx * qz.
  return AngleAxisUnit(d.y, Vector3::Up()) * AngleAxisUnit(d.x, Vector3::Right()) *
         AngleAxisUnit(d.z, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const { return EulerAnglesWith(-1, 0); }

Vector3 Quaternion::EulerAnglesWith(int axis, float degrees) const {
  // Inverse of Euler(): extract x first (the middle rotation).
  float sinX = 2.0f * (w * x - y * z);
  Vector3 e;
  if (std::fabs(sinX) >= 0.99999f) {
    e.x = NormalizeAngle(std::copysign(90.0f, sinX));
    e.y = NormalizeAngle(std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z)) * RAD2DEG);
    e.z = 0;
  } else {
    if (axis != 0) e.x = NormalizeAngle(Asin(sinX) * RAD2DEG);
    if (axis != 1) e.y = NormalizeAngle(Atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * RAD2DEG);
    if (axis != 2) e.z = NormalizeAngle(Atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * RAD2DEG);
  }
  if (axis == 0) e.x = degrees;
  if (axis == 1) e.y = degrees;
  if (axis == 2) e.z = degrees;
  return e;
}

Quaternion Quaternion::WithEulerZ(float degrees) const {
  if (x != 0 || y != 0 || !std::isfinite(z) || !std::isfinite(w) || !std::isfinite(degrees))
    return Euler(EulerAnglesWith(2, degrees));
  // A turn about z alone: x and y are (signed) zeros, so the decomposition's
  // asin and atan2 return their zero arguments and normalising keeps them;
  // only those products are left to make, with their signs.
  const float ex = 2.0f * (w * x - y * z) * RAD2DEG;
  const float ey = 2.0f * (x * z + w * y) * RAD2DEG;
  // Euler({ex, ey, degrees}) = qy * qx * qz with the inputs known: qy and qx
  // are turns of a signed zero, (h, h, h, 1), and qz is (0 s, 0 s, s, c).
  // Below are the products' own sums in their own order with the factors of
  // exactly 1 left out, so every bit (zeros' signs included) is the same as
  // through the two general products, for a third of the work.
  const float hx = ex * DEG2RAD * 0.5f;
  const float hy = ey * DEG2RAD * 0.5f;
  const float half = degrees * DEG2RAD * 0.5f;
  float s = half, c = 1.0f;
  if (half != 0) {
    s = std::sin(half);
    c = std::cos(half);
  }
  const float z0 = 0.0f * s;
  const float m = hy * hx;
  const float p = ((hx + hy) + m) - m;  // x, y and z of qy * qx; its w is exactly 1
  const float pc = p * c, ps = p * s, pz = p * z0;
  return {((z0 + pc) + ps) - pz, ((z0 + pc) + pz) - ps, ((s + pc) + pz) - pz, ((c - pz) - pz) - ps};
}

Quaternion Quaternion::operator*(const Quaternion& q) const {
  return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
          w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
}

}  // namespace Engine
