#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Render/VectorImage.h"

namespace Engine {

// An SVG document kept as text and rasterised by SDL2_image (nanosvg) at the
// size asked for, or read from the raster cache when one is current and
// holds that size from the same document and rasteriser.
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
  mutable std::optional<uint64_t> _contentHash;  // hashed on the first rasterisation
};

}  // namespace Engine
