#pragma once

#include <cstdint>

namespace Engine {

// The size of the screen (the window's drawable area) in pixels. The window
// back end reports it on every resize; tests and the headless runner set it
// directly. Canvases read `version` to notice a change cheaply.
class Screen {
 public:
  static int width();
  static int height();
  // Sizes below 1 are raised to 1 so that scale factors stay finite.
  static void SetResolution(int width, int height);
  // Increases on every change of size.
  static uint64_t version();
};

}  // namespace Engine
