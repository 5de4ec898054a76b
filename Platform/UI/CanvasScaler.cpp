/*
 * Gives the number of screen pixels that one canvas unit covers, either a fixed factor or one
 * derived from a reference resolution. ComputeScaleFactor answers from a cache in mutable members
 * and calls Compute only when the size or a setting has changed. The public fields can therefore
 * be written directly, with no call to invalidate anything.
 */
#include "UI/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include "UI/UIReflect.h"

namespace Engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
  // Must hold everything Compute reads; a setting left out could change without the cached factor
  // following.
  const Inputs inputs{screenSize, uiScaleMode, scaleFactor, referenceResolution, screenMatchMode, matchWidthOrHeight};
  // A NaN among them never compares equal, so it is computed every time.
  if (_lastFactor > 0 && inputs == _lastInputs) return _lastFactor;
  _lastFactor = Compute(screenSize);
  _lastInputs = inputs;
  return _lastFactor;
}

float CanvasScaler::Compute(Vector2 screenSize) const {
  float factor = 1;
  if (uiScaleMode == ScaleMode::ConstantPixelSize) {
    factor = scaleFactor;
  } else {
    // A zero reference would divide by zero; treat it as the screen itself.
    float rw = referenceResolution.x > 0 ? referenceResolution.x : screenSize.x;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : screenSize.y;
    float sx = screenSize.x / rw;
    float sy = screenSize.y / rh;
    switch (screenMatchMode) {
      case ScreenMatchMode::MatchWidthOrHeight: {
        float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // With sx = 4, sy = 1 and m = 0.5 the exponent is 2 + (0 - 2) * 0.5 = 1, so the factor is
        // 2, where a plain average gives 2.5.
        factor = std::exp2(std::log2(sx) + (std::log2(sy) - std::log2(sx)) * m);
        break;
      }
      case ScreenMatchMode::Expand: factor = std::min(sx, sy); break;
      case ScreenMatchMode::Shrink: factor = std::max(sx, sy); break;
    }
  }
  // A screen of zero width, for one, ends as NaN in the logarithms and becomes 1 here.
  return std::isfinite(factor) && factor > 0 ? factor : 1.0f;
}

void CanvasScaler::Reflect(Reflector& r) {
  r.Field("uiScaleMode", uiScaleMode);
  r.Field("scaleFactor", scaleFactor);
  r.Field("referenceResolution", referenceResolution);
  r.Field("screenMatchMode", screenMatchMode);
  r.Field("matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace Engine
