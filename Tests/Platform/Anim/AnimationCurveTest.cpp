#include "Anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "Anim/Gradient.h"
#include "App/Debug.h"

using Engine::AnimationCurve;
using Engine::Keyframe;
using Engine::WrapMode;

TEST(AnimationCurve, DefaultBrushCurveIsSmoothstep) {
  AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) EXPECT_FLOAT_EQ(c.Evaluate(t), 3 * t * t - 2 * t * t * t) << t;
  EXPECT_EQ(c.Evaluate(0.25f), 0.15625f);  // exact, not merely close
  EXPECT_EQ(c.Evaluate(0.5f), 0.5f);
}

// Hermite values worked out by hand for keys (1, 2, out 4) and (3, -1, in 2),
// dt = 2: at s = 0.5 the basis is h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125,
// so v = 0.5*2 + 0.125*2*4 + 0.5*(-1) + (-0.125)*2*2 = 1 + 1 - 0.5 - 0.5 = 1.
TEST(AnimationCurve, HermiteWithTangentsScaledBySegmentLength) {
  AnimationCurve c({Keyframe(1, 2, 0, 4), Keyframe(3, -1, 2, 0)});
  struct Case {
    float t, expected;
  } cases[] = {
      {1.0f, 2.0f},
      {2.0f, 1.0f},
      // s = 0.25: h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875
      // v = 1.6875 + 1.125 - 0.15625 - 0.1875 = 2.46875
      {1.5f, 2.46875f},
      // s = 0.75: h00 = 0.15625, h10 = 0.046875, h01 = 0.84375, h11 = -0.140625
      // v = 0.3125 + 0.375 - 0.84375 - 0.5625 = -0.71875
      {2.5f, -0.71875f},
      {3.0f, -1.0f},
  };
  for (auto [t, expected] : cases) EXPECT_NEAR(c.Evaluate(t), expected, 1e-6f) << t;
}

TEST(AnimationCurve, LinearAndSteppedSegments) {
  AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 10);
  EXPECT_NEAR(line.Evaluate(0.5f), 2.5f, 1e-5f);
  EXPECT_NEAR(line.Evaluate(1.5f), 7.5f, 1e-5f);

  float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 0, inf, 0)});
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 0.0f);
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
  AnimationCurve c = AnimationCurve::Linear(1, 0, 3, 4);  // slope 2 over [1, 3]
  struct Case {
    WrapMode pre, post;
    float t, expected;
  } cases[] = {
      {WrapMode::Clamp, WrapMode::Clamp, -5.0f, 0.0f},      {WrapMode::Clamp, WrapMode::Clamp, 9.0f, 4.0f},
      {WrapMode::Loop, WrapMode::Loop, 3.5f, 1.0f},         {WrapMode::Loop, WrapMode::Loop, 0.5f, 3.0f},
      {WrapMode::Loop, WrapMode::Loop, 7.0f, 0.0f},         {WrapMode::PingPong, WrapMode::PingPong, 3.5f, 3.0f},
      {WrapMode::PingPong, WrapMode::PingPong, 5.5f, 1.0f}, {WrapMode::PingPong, WrapMode::PingPong, 0.5f, 1.0f},
      {WrapMode::Clamp, WrapMode::Loop, 0.0f, 0.0f},        {WrapMode::Clamp, WrapMode::Loop, 4.0f, 2.0f},
  };
  for (auto [pre, post, t, expected] : cases) {
    c.preWrapMode = pre;
    c.postWrapMode = post;
    EXPECT_NEAR(c.Evaluate(t), expected, 1e-5f)
        << AnimationCurve::WrapModeName(pre) << "/" << AnimationCurve::WrapModeName(post) << " at " << t;
  }
}

TEST(AnimationCurve, EmptySingleKeyAndInsertion) {
  AnimationCurve c;
  EXPECT_EQ(c.Evaluate(3), 0.0f);
  c.AddKey(2, 5);
  EXPECT_EQ(c.Evaluate(-1), 5.0f);
  EXPECT_EQ(c.AddKey(1, 0), 0);  // kept in time order
  EXPECT_EQ(c.AddKey(2, 7), 1);  // same time replaces
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c.keys()[1].value, 7.0f);
}

TEST(AnimationCurve, JsonRoundTripAndFaultyKeys) {
  Engine::Debug::ClearCaptured();
  auto j = nlohmann::json::parse(R"({"keys": [[0, 0, 0, 1], [1, 1, "Infinity", 0], "bad", [2]],
                                     "preWrapMode": "Clamp", "postWrapMode": "Loop"})");
  AnimationCurve c = AnimationCurve::FromJson(j, "Anims/Brush.json:brushSizeOverStroke");
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c.postWrapMode, WrapMode::Loop);
  EXPECT_TRUE(std::isinf(c.keys()[1].inTangent));
  EXPECT_TRUE(Engine::Debug::HasLogged(
      Engine::LogLevel::Error,
      "Anims/Brush.json:brushSizeOverStroke.keys[2]: expected [time, value] or [time, value, inTangent, outTangent]"));
  EXPECT_EQ(Engine::Debug::CountLogged(Engine::LogLevel::Error), 2u);
  EXPECT_EQ(AnimationCurve::FromJson(c.ToJson(), "x"), c);

  AnimationCurve bad = AnimationCurve::FromJson(nlohmann::json::parse(R"({"postWrapMode": "Bounce"})"), "f.json:c");
  EXPECT_EQ(bad.postWrapMode, WrapMode::Clamp);
  EXPECT_TRUE(Engine::Debug::HasLogged(
      Engine::LogLevel::Error, "f.json:c.postWrapMode: unknown wrap mode \"Bounce\" (Clamp, Loop or PingPong)"));
}

// A sampler that keeps the last segment found must give what a fresh search
// gives, to the bit, however the times move: forward a frame at a time,
// backwards, across keys that share a time, past both ends, onto the first
// key (whose -0 a cubic would turn into +0), from a stale or nonsense hint,
// through a wrap.
TEST(AnimationCurve, SegmentHintGivesTheSearchedValueToTheBit) {
  AnimationCurve c({Keyframe(0, -0.0f), Keyframe(0.08f, 0.97f, 2, -1), Keyframe(0.17f, 0.92f), Keyframe(0.17f, 0.5f),
                    Keyframe(0.27f, 0.92f, 0, std::numeric_limits<float>::infinity()), Keyframe(0.45f, 1)});
  c.postWrapMode = WrapMode::PingPong;
  std::vector<float> times;
  for (float t = -0.1f; t < 1.2f; t += 1.0f / 60) times.push_back(t);  // forward, wrapping past the end
  for (float t = 0.5f; t > -0.05f; t -= 0.013f) times.push_back(t);    // backward
  for (float t : {0.17f, 0.08f, 0.44f, 0.0f, 0.45f, 0.2f, 0.1f, 0.3f}) times.push_back(t);  // jumps and keys
  for (int start : {0, 3, 4, -7, 1000}) {
    int segment = start;
    for (float t : times) {
      const float searched = c.Evaluate(t);
      EXPECT_EQ(std::bit_cast<uint32_t>(c.Evaluate(t, segment)), std::bit_cast<uint32_t>(searched))
          << "t " << t << " from hint " << start;
    }
  }
  int segment = 2;
  EXPECT_TRUE(std::isnan(c.Evaluate(std::numeric_limits<float>::quiet_NaN(), segment)));
}

TEST(Gradient, BlendsColourAndAlphaKeysApart) {
  Engine::Gradient g({{0, Engine::Color(1, 0, 0)}, {1, Engine::Color(0, 0, 1)}}, {{0, 1}, {0.5f, 0}});
  Engine::Color mid = g.Evaluate(0.25f);
  EXPECT_FLOAT_EQ(mid.r, 0.75f);
  EXPECT_FLOAT_EQ(mid.b, 0.25f);
  EXPECT_FLOAT_EQ(mid.a, 0.5f);
  EXPECT_FLOAT_EQ(g.Evaluate(0.9f).a, 0.0f);
  g.mode = Engine::Gradient::Mode::Fixed;
  EXPECT_FLOAT_EQ(g.Evaluate(0.9f).r, 1.0f);
  EXPECT_EQ(Engine::Gradient().Evaluate(0.3f), Engine::Color::White());

  auto j = nlohmann::json::parse(R"({"keys": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]]})");
  EXPECT_FLOAT_EQ(Engine::Gradient::FromJson(j, "p").Evaluate(0.5f).a, 0.5f);
}

// Particles sample their gradient from where the last step left off: the
// colour must be what a fresh search gives, to the bit, for any hint.
TEST(Gradient, SegmentHintsGiveTheSearchedColourToTheBit) {
  Engine::Gradient g({{0, Engine::Color(1, 0, 0)},
                      {0.3f, Engine::Color(0, 1, 0)},
                      {0.3f, Engine::Color(0, 0, 1)},
                      {0.8f, Engine::Color(0.2f, 0.4f, 0.6f)}},
                     {{0.1f, 1}, {0.5f, 0.25f}, {1, 0}});
  auto bits = [](Engine::Color c) {
    return std::vector<uint32_t>{std::bit_cast<uint32_t>(c.r), std::bit_cast<uint32_t>(c.g),
                                 std::bit_cast<uint32_t>(c.b), std::bit_cast<uint32_t>(c.a)};
  };
  for (auto mode : {Engine::Gradient::Mode::Blend, Engine::Gradient::Mode::Fixed})
    for (int start : {0, 2, -3, 99}) {
      g.mode = mode;
      int colorSegment = start, alphaSegment = start;
      for (float t : {-0.5f, 0.0f, 0.05f, 0.1f, 0.2f, 0.3f, 0.31f, 0.45f, 0.7f, 0.8f, 0.9f, 1.0f, 0.4f, 0.15f, 2.0f})
        EXPECT_EQ(bits(g.Evaluate(t, colorSegment, alphaSegment)), bits(g.Evaluate(t))) << t << " from " << start;
    }
}
