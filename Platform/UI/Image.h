#pragma once

#include <memory>

#include "Core/ReflectEnum.h"
#include "UI/Graphic.h"
#include "UI/Rect.h"

namespace Engine {

class Reflector;

class Sprite;

// A sprite drawn in the rectangle, tinted by drawColor(). Without a sprite
// the rectangle is filled with the colour (a flat panel or a flash filter).
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical };
  // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the
  // bottom, 1 from the top.
  enum class FillOrigin { Start = 0, End = 1 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;  // "imageType" in content, where "type" names the component
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Start;
  // Filled: the visible fraction, 0 to 1 (values outside are clamped when used).
  float fillAmount = 1;
  // Simple: draw the sprite at its aspect ratio, centred in the rectangle
  // (the draw pass applies it; it knows the sprite's size).
  bool preserveAspect = false;

  // The part of the local rectangle to draw and the matching part of the
  // sprite's texture rectangle as fractions (0..1, v up). For Simple, Sliced
  // and Tiled this is the whole rectangle; for Filled the visible fraction.
  // False when nothing is visible.
  bool VisibleQuad(Rect& localRect, Rect& uvFraction) const;

  std::string TypeName() const override { return "Image"; }
  void Reflect(Reflector& r) override;
};

}  // namespace Engine

template <>
struct Engine::ReflectEnum<Engine::Image::Type> {
  static constexpr std::pair<Engine::Image::Type, std::string_view> names[] = {{Engine::Image::Type::Simple, "Simple"},
                                                                               {Engine::Image::Type::Sliced, "Sliced"},
                                                                               {Engine::Image::Type::Tiled, "Tiled"},
                                                                               {Engine::Image::Type::Filled, "Filled"}};
};
template <>
struct Engine::ReflectEnum<Engine::Image::FillMethod> {
  static constexpr std::pair<Engine::Image::FillMethod, std::string_view> names[] = {
      {Engine::Image::FillMethod::Horizontal, "Horizontal"}, {Engine::Image::FillMethod::Vertical, "Vertical"}};
};
template <>
struct Engine::ReflectEnum<Engine::Image::FillOrigin> {
  static constexpr std::pair<Engine::Image::FillOrigin, std::string_view> names[] = {
      {Engine::Image::FillOrigin::Start, "Start"}, {Engine::Image::FillOrigin::End, "End"}};
};
