#pragma once

namespace InkDojo {

// The current screen against the reference portrait screen of 1248 x 2688
// pixels that the game's art and layouts are made for.
class ScreenScale {
 public:
  static constexpr float REFERENCE_WIDTH = 1248.0f;
  static constexpr float REFERENCE_HEIGHT = 2688.0f;

  static float Width();
  static float Height();
};

}  // namespace InkDojo
