#pragma once

#include <memory>

#include "Core/Vector2.h"

namespace Engine {

class Texture2D;

// Art kept as vectors (SVG) and turned into pixels at the size it is shown,
// so it stays sharp on any screen. The SDL layer implements it.
class VectorImage {
 public:
  virtual ~VectorImage() = default;
  // The document's own size, in its units (SVG pixels).
  virtual Vector2 size() const = 0;
  // A new texture of exactly width x height pixels; empty on failure.
  virtual std::shared_ptr<Texture2D> Rasterize(int width, int height) const = 0;
};

}  // namespace Engine
