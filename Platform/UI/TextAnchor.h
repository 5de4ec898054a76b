#pragma once

#include "Core/ReflectEnum.h"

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

template <>
struct Engine::ReflectEnum<Engine::TextAnchor> {
  static constexpr std::pair<Engine::TextAnchor, std::string_view> names[] = {
      {Engine::TextAnchor::UpperLeft, "UpperLeft"},       {Engine::TextAnchor::UpperCenter, "UpperCenter"},
      {Engine::TextAnchor::UpperRight, "UpperRight"},     {Engine::TextAnchor::MiddleLeft, "MiddleLeft"},
      {Engine::TextAnchor::MiddleCenter, "MiddleCenter"}, {Engine::TextAnchor::MiddleRight, "MiddleRight"},
      {Engine::TextAnchor::LowerLeft, "LowerLeft"},       {Engine::TextAnchor::LowerCenter, "LowerCenter"},
      {Engine::TextAnchor::LowerRight, "LowerRight"}};
};
