#pragma once

#include <memory>

#include "UI/Graphic.h"
#include "UI/Rect.h"

namespace Engine {

class Reflector;

class Texture2D;

// A texture drawn in the rectangle, tinted by drawColor(); the brush dabs
// and painted canvases. Without a texture the rectangle is filled with the
// colour.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture2D> texture;
  // The part of the texture shown, as fractions (0..1, v up).
  Rect uvRect{0, 0, 1, 1};

  std::string TypeName() const override { return "RawImage"; }
  void Reflect(Reflector& r) override;
};

}  // namespace Engine
