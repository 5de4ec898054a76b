/*
 * Defines the easing curves, their names and their evaluation. Callers use Evaluate, which settles
 * both ends itself and leaves the progress in between to the Curve switch. The Out form of a curve
 * is its In form turned around, Out(t) = 1 - In(1 - t). An InOut form plays In at half size and
 * double speed, then Out the same way, with constants of its own for Back and Elastic.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "Core/ReflectEnum.h"

namespace Engine {

// The standard easing curves. Each maps a progress in [0, 1] to an eased
// progress that is exactly 0 at 0 and exactly 1 at 1 (Back and Elastic leave
// that range in between), so a tween always lands on its end value.
enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The ease a tween gets when none is set.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// Content names an ease by its member name: "ease": "OutBack".
template <>
struct ReflectEnum<Ease> {
  // A new member needs a row here and a case in Curve. Without them EaseName answers "Unknown" and
  // Curve falls through to linear.
  static constexpr std::pair<Ease, std::string_view> names[] = {
      {Ease::Linear, "Linear"},          {Ease::InSine, "InSine"},
      {Ease::OutSine, "OutSine"},        {Ease::InOutSine, "InOutSine"},
      {Ease::InQuad, "InQuad"},          {Ease::OutQuad, "OutQuad"},
      {Ease::InOutQuad, "InOutQuad"},    {Ease::InCubic, "InCubic"},
      {Ease::OutCubic, "OutCubic"},      {Ease::InOutCubic, "InOutCubic"},
      {Ease::InQuart, "InQuart"},        {Ease::OutQuart, "OutQuart"},
      {Ease::InOutQuart, "InOutQuart"},  {Ease::InQuint, "InQuint"},
      {Ease::OutQuint, "OutQuint"},      {Ease::InOutQuint, "InOutQuint"},
      {Ease::InExpo, "InExpo"},          {Ease::OutExpo, "OutExpo"},
      {Ease::InOutExpo, "InOutExpo"},    {Ease::InCirc, "InCirc"},
      {Ease::OutCirc, "OutCirc"},        {Ease::InOutCirc, "InOutCirc"},
      {Ease::InBack, "InBack"},          {Ease::OutBack, "OutBack"},
      {Ease::InOutBack, "InOutBack"},    {Ease::InElastic, "InElastic"},
      {Ease::OutElastic, "OutElastic"},  {Ease::InOutElastic, "InOutElastic"},
      {Ease::InBounce, "InBounce"},      {Ease::OutBounce, "OutBounce"},
      {Ease::InOutBounce, "InOutBounce"}};
};

std::string_view EaseName(Ease ease);

// The curves are inline so that a loop over many tweens keeps its work in
// registers instead of calling out for every value.
namespace EaseCurves {
inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float HALF_PI = PI / 2;
inline constexpr float BACK = 1.70158f;  // the classic 10% overshoot
// About 2.595, which overshoots by some 20% at full size. InOutBack halves the curve, which brings
// the overshoot back to about 10%.
inline constexpr float BACK_IN_OUT = BACK * 1.525f;
inline constexpr float ELASTIC_PERIOD = 0.3f;
inline constexpr float ELASTIC_IN_OUT_PERIOD = ELASTIC_PERIOD * 1.5f;

// Four parabolas of equal curvature that meet at the value 1. The first gets there at t = 1/2.75,
// as 7.5625 is 2.75 squared. Each later one is shifted to its lowest point, so the bounces dip to
// 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: the shifted t is about -0.0455 and
// the result about 0.766.
inline float OutBounceCurve(float t) {
  constexpr float N = 7.5625f;
  constexpr float D = 2.75f;
  if (t < 1 / D) return N * t * t;
  if (t < 2 / D) {
    t -= 1.5f / D;
    return N * t * t + 0.75f;
  }
  if (t < 2.5f / D) {
    t -= 2.25f / D;
    return N * t * t + 0.9375f;
  }
  t -= 2.625f / D;
  return N * t * t + 0.984375f;
}

// A sine wave whose size doubles with every 0.1 of progress. The shift `s` of a quarter period
// puts the sine at -1 when t is 1, so the curve arrives at 1 on a crest.
inline float InElasticCurve(float t, float period) {
  const float s = period / 4;
  const float u = t - 1;
  return -std::exp2(10 * u) * std::sin((u - s) * (2 * PI) / period);
}

// Here the quarter-period shift puts the sine at -1 when t is 0, so the curve starts from 0 and
// swings around 1 while the wave halves with every 0.1 of progress.
inline float OutElasticCurve(float t, float period) {
  const float s = period / 4;
  return std::exp2(-10 * t) * std::sin((t - s) * (2 * PI) / period) + 1;
}

// Expects t within 0 to 1, as Evaluate ensures for ordinary numbers; beyond that the Circ curves
// take the root of a negative number and give NaN.
[[gnu::always_inline]] inline float Curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * HALF_PI);
    case Ease::OutSine: return std::sin(t * HALF_PI);
    case Ease::InOutSine: return -0.5f * (std::cos(PI * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // The second half equals 1 - 2(1 - t)², so both halves give 0.5 at the middle.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      // Doubling the progress maps the second half to -1..0: t = 0.75 gives u = -0.5 and a result
      // of 0.9375.
      float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1;
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      float u = t - 1;
      return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1;
      return 1 + u * u * u * u * u;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      float u = t - 1;
      return 1 + 16 * u * u * u * u * u;
    }
    // At t = 0 the formula gives 2^-10, about 0.001, so the exact start depends on Evaluate.
    case Ease::InExpo: return std::exp2(10 * (t - 1));
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      if (t < 0.5f) return 0.5f * std::exp2(20 * t - 10);
      return 1 - 0.5f * std::exp2(-20 * t + 10);
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: {
      float u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
      float u = 2 * t - 2;
      return 0.5f * (std::sqrt(1 - u * u) + 1);
    }
    // Negative until t is about 0.63: at 0.5 it gives roughly -0.088, the pull back before the
    // move.
    case Ease::InBack: return t * t * ((BACK + 1) * t - BACK);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((BACK + 1) * u + BACK) + 1;
    }
    case Ease::InOutBack: {
      float u = 2 * t;
      if (u < 1) return 0.5f * (u * u * ((BACK_IN_OUT + 1) * u - BACK_IN_OUT));
      u -= 2;
      return 0.5f * (u * u * ((BACK_IN_OUT + 1) * u + BACK_IN_OUT) + 2);
    }
    case Ease::InElastic: return InElasticCurve(t, ELASTIC_PERIOD);
    case Ease::OutElastic: return OutElasticCurve(t, ELASTIC_PERIOD);
    case Ease::InOutElastic:
      // Each half runs at double speed, so the period of 0.45 spans 0.225 of the whole progress.
      if (t < 0.5f) return 0.5f * InElasticCurve(2 * t, ELASTIC_IN_OUT_PERIOD);
      return 0.5f * OutElasticCurve(2 * t - 1, ELASTIC_IN_OUT_PERIOD) + 0.5f;
    case Ease::InBounce: return 1 - OutBounceCurve(1 - t);
    case Ease::OutBounce: return OutBounceCurve(t);
    case Ease::InOutBounce:
      // The bounce curve is reversed in both time and value, so the small bounces come first.
      if (t < 0.5f) return 0.5f * (1 - OutBounceCurve(1 - 2 * t));
      return 0.5f * OutBounceCurve(2 * t - 1) + 0.5f;
  }
  return t;
}
}  // namespace EaseCurves

[[gnu::always_inline]] inline float Evaluate(Ease ease, float t) {
  // The ends are pinned: several curves (Expo, Elastic, Back in float) miss
  // them by a few ulps, and a tween must land exactly on its end value.
  if (t <= 0) return 0;
  // Progress past the end is held as well: 1.2 gives 1.
  if (t >= 1) return 1;
  return EaseCurves::Curve(ease, t);
}

}  // namespace Engine
