#include "Anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using Engine::AnimationClip;

namespace {

uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// A looping clip's time is wrapped on every frame of every animator; the
// wrap must be fmod's to the bit, or poses drift from what was written.
TEST(AnimationClipTest, WrapIsFmodToTheBit) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float lengths[] = {1,     0.5f,  0.3f, 1.0f / 3, 1.0f / 60, 7.77f, 1e-3f, 2.5e-40f /* subnormal */,
                           1e30f, 3e38f, inf,  nan};
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> seconds(0, 1e6f);
  std::uniform_int_distribution<int> loops(0, 1 << 30);
  for (float length : lengths) {
    SCOPED_TRACE(length);
    auto check = [&](float t) {
      const float want = std::fmod(t, length);
      const float got = AnimationClip::Wrap(t, length);
      ASSERT_TRUE(Bits(got) == Bits(want) || (std::isnan(got) && std::isnan(want)))
          << "t " << t << ": " << got << " against " << want;
    };
    for (float t : {0.0f, length, 2 * length, inf, nan, std::numeric_limits<float>::max()}) check(t);
    for (int i = 0; i < 20000; ++i) check(seconds(rng));
    // Whole numbers of loops and their neighbours, where a floor off by one shows.
    for (int i = 0; i < 20000; ++i) {
      const float t = static_cast<float>(static_cast<double>(loops(rng) >> (i % 31)) * length);
      check(t);
      check(std::nextafter(t, 0.0f));
      check(std::nextafter(t, inf));
    }
  }
}

}  // namespace
