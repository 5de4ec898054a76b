#pragma once

#include "Core/Vector2.h"

namespace Engine {

// Where the game's picture lies in what a back end draws into, in target
// pixels with the origin at the top-left. The game is portrait: it fills a
// portrait target of any ratio, and in a landscape one it keeps a portrait
// picture of the full height, centred, with bars at the sides, so the world
// and the UI keep their layout together. Screen holds the picture's size; the
// back ends place it and map the pointer back through the same rectangle.
struct Viewport {
  // The narrowest picture a landscape target gets; wider landscape targets
  // get the picture of their own ratio turned upright, so a target that is
  // only just landscape shows nearly all of itself.
  static constexpr int MIN_RATIO_WIDTH = 9;
  static constexpr int MIN_RATIO_HEIGHT = 16;

  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  static Viewport Fit(int targetWidth, int targetHeight);

  bool Covers(int targetWidth, int targetHeight) const {
    return x == 0 && y == 0 && width == targetWidth && height == targetHeight;
  }
  // A point of the target (origin bottom-left, y up) as a point of the
  // picture (the same convention); outside the picture it lies beyond its edges.
  Vector2 ToPicture(Vector2 target, int targetHeight) const;
};

}  // namespace Engine
