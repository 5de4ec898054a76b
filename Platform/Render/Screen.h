#pragma once

#include <cstdint>

namespace Engine {

// The size of what is drawn into, in physical pixels, and the display's
// density. The back end sets it at start-up and after every resize; tests and
// the headless runner set it directly. Everything that converts between world,
// canvas and screen reads it here, so a resize reaches all of them at once.
class Screen {
 public:
  static constexpr int DEFAULT_WIDTH = 1080;
  static constexpr int DEFAULT_HEIGHT = 2340;
  static constexpr float DEFAULT_DPI = 160;

  static int width();
  static int height();
  static float dpi();
  // Width over height; 1 for a degenerate size.
  static float aspect();
  // Increases on every change of size, so caches keyed on the screen
  // (rasterised SVG, canvas scale) can tell they are stale cheaply.
  static uint64_t version();

  // Sizes below 1 pixel are taken as 1.
  static void SetResolution(int width, int height);
  static void SetDpi(float dpi);
  // Back to the defaults (tests).
  static void Reset();
};

}  // namespace Engine
