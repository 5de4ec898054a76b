#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Object.h"
#include "Core/Vector2.h"
#include "UI/Rect.h"

namespace Engine {

class Texture2D;
class VectorImage;

// A picture to draw: a rectangle of a texture, or a vector image, with the
// point it is placed by (pivot, 0..1 across the rectangle) and how many of
// its pixels make one world unit. Shared: renderers and widgets hold it, the
// resource cache keeps the loaded ones.
class Sprite final : public Object {
 public:
  static constexpr float DEFAULT_PIXELS_PER_UNIT = 100;

  // `rect` in texture pixels, origin bottom-left.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);
  // The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);
  // Rasterised at the size it is drawn; the rectangle is the image's own size.
  static std::shared_ptr<Sprite> CreateVector(std::shared_ptr<VectorImage> image, Vector2 pivot = {0.5f, 0.5f},
                                              float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);
  // The stand-in for art that could not be loaded: it draws nothing.
  static std::shared_ptr<Sprite> Empty(std::string name);

  Rect rect() const { return _rect; }
  Vector2 pivot() const { return _pivot; }
  float pixelsPerUnit() const { return _pixelsPerUnit; }
  // Size in world units.
  Vector2 worldSize() const { return _rect.size() / _pixelsPerUnit; }
  bool IsEmpty() const { return !_texture && !_vector; }
  bool isVector() const { return _vector != nullptr; }
  // The bitmap texture; for a vector sprite the last rasterisation, if any.
  Texture2D* texture() const;

  // What to draw for an on-screen size of pixelWidth x pixelHeight: the
  // texture and the part of it (u, v in 0..1, v up). A vector sprite is
  // rasterised at that size (rounded up to a few pixels so a size that
  // animates does not rasterise every frame) and keeps its last few sizes,
  // and every size drawn in the current frame.
  struct Source {
    Texture2D* texture = nullptr;
    Rect uv;
  };
  Source SourceFor(float pixelWidth, float pixelHeight);

  // How many rasterisations a vector sprite has made (tests, benchmarks).
  int rasterCount() const { return _rasterCount; }

  Sprite();

 private:
  struct Raster {
    int width, height;
    std::shared_ptr<Texture2D> texture;
    int64_t lastUse;  // frame number
  };
  static constexpr int RASTER_STEP = 4;
  static constexpr int MAX_RASTER_SIDE = 4096;
  static constexpr float MAX_RASTER_PIXELS = 2048.0f * 4096.0f;
  static constexpr size_t MAX_RASTERS = 4;

  std::shared_ptr<Texture2D> _texture;
  std::shared_ptr<VectorImage> _vector;
  std::vector<Raster> _rasters;
  int _rasterCount = 0;
  Rect _rect;
  Vector2 _pivot{0.5f, 0.5f};
  float _pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
};

}  // namespace Engine
