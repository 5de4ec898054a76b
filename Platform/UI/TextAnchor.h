#pragma once

namespace Engine {

// Where content sits inside a rectangle: text in its label, children in a
// layout group.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 0 for left, 0.5 for centre, 1 for right.
constexpr float HorizontalFraction(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
// 0 for upper, 0.5 for middle, 1 for lower: measured downwards from the top.
constexpr float VerticalFractionFromTop(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace Engine
