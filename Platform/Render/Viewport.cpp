/*
 * Chooses the centred portrait picture for a target and maps target points into it.
 */
#include "Render/Viewport.h"

#include <algorithm>
#include <cstdint>

namespace Engine {

Viewport Viewport::Fit(int targetWidth, int targetHeight) {
  const int64_t w = std::max(targetWidth, 1), h = std::max(targetHeight, 1);
  if (w <= h) return {0, 0, static_cast<int>(w), static_cast<int>(h)};
  // For 2000x1000 upright is 500 and narrowest 563, so the picture is 563 wide at x = 718. The
  // 64-bit type keeps h * h from overflowing.
  const int64_t upright = (h * h + w / 2) / w;
  const int64_t narrowest = (h * MIN_RATIO_WIDTH + MIN_RATIO_HEIGHT / 2) / MIN_RATIO_HEIGHT;
  const int64_t width = std::clamp<int64_t>(std::max(upright, narrowest), 1, w);
  return {static_cast<int>((w - width) / 2), 0, static_cast<int>(width), static_cast<int>(h)};
}

Vector2 Viewport::ToPicture(Vector2 target, int targetHeight) const {
  const float bottom = static_cast<float>(targetHeight - (y + height));
  return {target.x - static_cast<float>(x), target.y - bottom};
}

}  // namespace Engine
