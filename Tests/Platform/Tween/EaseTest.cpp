#include "Tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Engine::Ease;

struct EaseCase {
  Ease ease;
  float atHalf;
};

// Mid values from the closed forms of the classic curves (Back overshoot
// 1.70158, Elastic period 0.3, Bounce 7.5625 / 2.75).
const EaseCase CASES[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 1 - std::sqrt(0.5f)},
    {Ease::OutSine, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},
    {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},
    {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},
    {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},
    {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},
    {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 1 - std::sqrt(0.75f)},
    {Ease::OutCirc, std::sqrt(0.75f)},
    {Ease::InOutCirc, 0.5f},
    {Ease::InBack, -0.0876975f},
    {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f},
    {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f},
    {Ease::InBounce, 0.234375f},
    {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidValue) {
  ASSERT_EQ(std::size(CASES), static_cast<size_t>(Ease::InOutBounce) + 1) << "one row per ease";
  for (const auto& c : CASES) {
    SCOPED_TRACE(std::string(Engine::EaseName(c.ease)));
    EXPECT_EQ(Engine::Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Engine::Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(Engine::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
  }
}

TEST(Ease, CurvesAreContinuousNearTheirEnds) {
  // Pinning the ends must not hide a jump: just inside them the curves are
  // close to 0 and 1 (Elastic and Back are allowed their small swing).
  for (const auto& c : CASES) {
    SCOPED_TRACE(std::string(Engine::EaseName(c.ease)));
    EXPECT_NEAR(Engine::Evaluate(c.ease, 1e-6f), 0.0f, 2e-3f);
    EXPECT_NEAR(Engine::Evaluate(c.ease, 1 - 1e-6f), 1.0f, 2e-3f);
  }
}

}  // namespace
