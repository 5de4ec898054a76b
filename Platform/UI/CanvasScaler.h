#pragma once

#include "Core/Behaviour.h"
#include "Core/ReflectEnum.h"
#include "Core/Vector2.h"

namespace Engine {

class Reflector;

// How big one reference pixel of a canvas is on the screen. Beside a Canvas;
// the canvas reads it whenever it refreshes.
class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  // ConstantPixelSize: the factor itself.
  float scaleFactor = 1;
  // ScaleWithScreenSize: the screen the layout was authored for.
  Vector2 referenceResolution{1248, 2688};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 follows the width, 1 the height; in between the two factors are
  // blended on a logarithmic scale, so 0.5 on a screen twice as wide and
  // equally high as the reference gives a factor of sqrt(2).
  float matchWidthOrHeight = 0;

  // The factor for a screen of `screenSize` pixels; always > 0.
  float ComputeScaleFactor(Vector2 screenSize) const;

  std::string TypeName() const override { return "CanvasScaler"; }
  void Reflect(Reflector& r) override;

 private:
  // The last answer and what it was computed from: the canvas asks twice a
  // frame, and the logarithms are most of what a canvas refresh costs.
  struct Inputs {
    Vector2 screenSize;
    ScaleMode uiScaleMode;
    float scaleFactor;
    Vector2 referenceResolution;
    ScreenMatchMode screenMatchMode;
    float matchWidthOrHeight;
    bool operator==(const Inputs&) const = default;
  };
  float Compute(Vector2 screenSize) const;
  mutable Inputs _lastInputs{};
  mutable float _lastFactor = 0;  // 0: nothing computed yet
};

}  // namespace Engine

template <>
struct Engine::ReflectEnum<Engine::CanvasScaler::ScaleMode> {
  static constexpr std::pair<Engine::CanvasScaler::ScaleMode, std::string_view> names[] = {
      {Engine::CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
      {Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};
template <>
struct Engine::ReflectEnum<Engine::CanvasScaler::ScreenMatchMode> {
  static constexpr std::pair<Engine::CanvasScaler::ScreenMatchMode, std::string_view> names[] = {
      {Engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
      {Engine::CanvasScaler::ScreenMatchMode::Expand, "Expand"},
      {Engine::CanvasScaler::ScreenMatchMode::Shrink, "Shrink"}};
};
