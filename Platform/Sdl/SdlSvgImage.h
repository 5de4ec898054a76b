#pragma once

#include <memory>
#include <string>

#include "Render/VectorImage.h"

namespace Engine {

// An SVG document kept as text and rasterised by SDL2_image (nanosvg) at the
// size asked for.
class SdlSvgImage final : public VectorImage {
 public:
  // Empty when the text is not an SVG document with a size.
  static std::shared_ptr<SdlSvgImage> FromText(std::string svg, const std::string& nameForLog);

  Vector2 size() const override { return _size; }
  std::shared_ptr<Texture2D> Rasterize(int width, int height) const override;

 private:
  std::string _svg;
  std::string _name;
  Vector2 _size;
};

}  // namespace Engine
