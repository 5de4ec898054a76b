#include "Core/Quaternion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

using namespace Engine;

namespace EngineTesting {
namespace {

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

void ExpectSameBits(Vector3 a, Vector3 b) {
  EXPECT_EQ(Bits(a.x), Bits(b.x)) << a.x << " / " << b.x;
  EXPECT_EQ(Bits(a.y), Bits(b.y)) << a.y << " / " << b.y;
  EXPECT_EQ(Bits(a.z), Bits(b.z)) << a.z << " / " << b.z;
}

// The decomposition written out in full, with every call made.
Vector3 FullEulerAngles(const Quaternion& q) {
  constexpr float RAD2DEG = 180.0f / std::numbers::pi_v<float>;
  auto normalize = [](float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0;
    return a;
  };
  const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float ex, ey, ez;
  if (std::fabs(sinX) >= 0.99999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * RAD2DEG;
    ez = 0;
  } else {
    ex = std::asin(sinX) * RAD2DEG;
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * RAD2DEG;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * RAD2DEG;
  }
  return {normalize(ex), normalize(ey), normalize(ez)};
}

// The shortcuts animation takes (zero turns not computed, the replaced angle
// not read) must give what the full formulas give, to the bit: animated
// rigs, traces and pictures follow these values frame after frame.
TEST(QuaternionTest, ShortcutsGiveTheFullFormulasResultsToTheBit) {
  const Vector3 rotations[] = {
      {0, 0, 0},       {0, 0, 30},        {-0.0f, 0, -45}, {0, -0.0f, 179.5f}, {0, 0, -0.0f},
      {10, 20, 30},    {90, 0, 0},        {-90, 15, 0},    {89.9999f, 0, 5},   {0, 270, 0},
      {359.99f, 0, 1}, {0, 0, 359.9997f}, {0, 0, 720},     {-400, 0, 0},       {0, 0, -180},
  };
  for (const Vector3& r : rotations) {
    SCOPED_TRACE(testing::Message() << r.x << ", " << r.y << ", " << r.z);
    const Quaternion q = Quaternion::Euler(r);
    // Composed about the unit axes without normalising them, as through AngleAxis.
    const Quaternion turns = Quaternion::AngleAxis(r.y, Vector3::Up()) * Quaternion::AngleAxis(r.x, Vector3::Right()) *
                             Quaternion::AngleAxis(r.z, Vector3::Forward());
    ExpectSameBits({q.x, q.y, q.z}, {turns.x, turns.y, turns.z});
    EXPECT_EQ(Bits(q.w), Bits(turns.w));
    ExpectSameBits(q.EulerAngles(), FullEulerAngles(q));
    for (int axis = 0; axis < 3; ++axis) {
      Vector3 expected = FullEulerAngles(q);
      (axis == 0 ? expected.x : axis == 1 ? expected.y : expected.z) = 12.5f;
      ExpectSameBits(q.EulerAnglesWith(axis, 12.5f), expected);
    }
  }
  // Turning to a new angle about z, through both ways, from rotations about z
  // alone (zeros of either sign in x and y) and from any other.
  std::vector<Quaternion> starts;
  for (const Vector3& r : rotations) starts.push_back(Quaternion::Euler(r));
  for (float sx : {0.0f, -0.0f})
    for (float sy : {0.0f, -0.0f})
      for (float a : {0.0f, 0.3826834f, -0.7071068f, 1.0f}) starts.push_back({sx, sy, a, std::sqrt(1 - a * a)});
  for (const Quaternion& q : starts)
    for (float degrees : {0.0f, -0.0f, 4.5f, -73.0f, 180.0f, 359.9f, 725.0f}) {
      SCOPED_TRACE(testing::Message() << q.x << " " << q.y << " " << q.z << " " << q.w << " to " << degrees);
      const Quaternion slow = Quaternion::Euler(q.EulerAnglesWith(2, degrees));
      const Quaternion fast = q.WithEulerZ(degrees);
      ExpectSameBits({fast.x, fast.y, fast.z}, {slow.x, slow.y, slow.z});
      EXPECT_EQ(Bits(fast.w), Bits(slow.w));
    }
  // The same over a dense sweep of a bone's angles, from rotations about z
  // alone with zeros of both signs and either sign of w, and through angles
  // that are not numbers at all.
  std::vector<Quaternion> zTurns;
  for (float from = -725.0f; from <= 725.0f; from += 17.3f) {
    const Quaternion q = Quaternion::Euler(0, 0, from);
    for (float sx : {0.0f, -0.0f})
      for (float sy : {0.0f, -0.0f}) {
        zTurns.push_back({sx, sy, q.z, q.w});
        zTurns.push_back({sx, sy, -q.z, -q.w});
      }
  }
  std::vector<float> angles = {std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(),
                               1e-40f,
                               -1e-40f,
                               1e30f};
  for (float a = -1080.0f; a <= 1080.0f; a += 0.731f) angles.push_back(a);
  int mismatches = 0;
  for (const Quaternion& q : zTurns)
    for (float degrees : angles) {
      const Quaternion slow = Quaternion::Euler(q.EulerAnglesWith(2, degrees));
      const Quaternion fast = q.WithEulerZ(degrees);
      if (Bits(fast.x) != Bits(slow.x) || Bits(fast.y) != Bits(slow.y) || Bits(fast.z) != Bits(slow.z) ||
          Bits(fast.w) != Bits(slow.w))
        ADD_FAILURE() << "turning " << q.x << " " << q.y << " " << q.z << " " << q.w << " to " << degrees
                      << (++mismatches > 10 ? " (and more)" : "");
      if (mismatches > 10) return;
    }
  // A turn of (signed) zero about any axis, against sin and cos themselves.
  for (float zero : {0.0f, -0.0f})
    for (Vector3 axis : {Vector3{0, 1, 0}, Vector3{1, 0, 0}, Vector3{0, 0, -1}, Vector3{1, 1, 0}}) {
      const Quaternion q = Quaternion::AngleAxis(zero, axis);
      const Vector3 n = axis.Normalized();
      const float half = zero * (std::numbers::pi_v<float> / 180.0f) * 0.5f;
      ExpectSameBits({q.x, q.y, q.z}, {n.x * std::sin(half), n.y * std::sin(half), n.z * std::sin(half)});
      EXPECT_EQ(Bits(q.w), Bits(std::cos(half)));
    }
}

}  // namespace
}  // namespace EngineTesting
