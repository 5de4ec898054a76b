#include "Render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "Render/Texture2D.h"
#include "Render/VectorImage.h"
#include "Time/Time.h"

namespace Engine {

Sprite::Sprite() : Object("Sprite") {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->_texture = std::move(texture);
  s->_rect = rect;
  s->_pivot = pivot;
  s->_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : DEFAULT_PIXELS_PER_UNIT;
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
  Rect r = texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())) : Rect();
  return Create(std::move(texture), r);
}

std::shared_ptr<Sprite> Sprite::CreateVector(std::shared_ptr<VectorImage> image, Vector2 pivot, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  if (image) s->_rect = Rect(0, 0, image->size().x, image->size().y);
  s->_vector = std::move(image);
  s->_pivot = pivot;
  s->_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : DEFAULT_PIXELS_PER_UNIT;
  return s;
}

std::shared_ptr<Sprite> Sprite::Empty(std::string name) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  return s;
}

Texture2D* Sprite::texture() const {
  if (_texture) return _texture.get();
  if (_rasters.empty()) return nullptr;
  return std::max_element(_rasters.begin(), _rasters.end(), [](auto& a, auto& b) { return a.lastUse < b.lastUse; })
      ->texture.get();
}

Sprite::Source Sprite::SourceFor(float pixelWidth, float pixelHeight) {
  if (_texture) {
    float tw = static_cast<float>(_texture->width()), th = static_cast<float>(_texture->height());
    return {_texture.get(), Rect(_rect.x / tw, _rect.y / th, _rect.width / tw, _rect.height / th)};
  }
  if (!_vector) return {};
  // A sprite zoomed far past the screen is rasterised at most MAX_RASTER_PIXELS
  // large (keeping its shape) and stretched, rather than filling memory.
  float pw = std::max(std::abs(pixelWidth), 1.0f), ph = std::max(std::abs(pixelHeight), 1.0f);
  if (pw * ph > MAX_RASTER_PIXELS) {
    float shrink = std::sqrt(MAX_RASTER_PIXELS / (pw * ph));
    pw *= shrink;
    ph *= shrink;
  }
  auto step = [](float px) {
    int n = std::clamp(static_cast<int>(std::ceil(px - 0.01f)), 1, MAX_RASTER_SIDE);
    return (n + RASTER_STEP - 1) / RASTER_STEP * RASTER_STEP;
  };
  int w = step(pw), h = step(ph);
  // Stamped with the frame: a raster drawn in this frame is already in its
  // draw list and must live until the frame has been presented.
  const int64_t frame = Time::frameCount();
  for (auto& r : _rasters)
    if (r.width == w && r.height == h) {
      r.lastUse = frame;
      return {r.texture.get(), Rect(0, 0, 1, 1)};
    }
  auto tex = _vector->Rasterize(w, h);
  ++_rasterCount;
  if (tex) tex->readable = false;  // a cache of the drawing, read by the back ends only
  if (_rasters.size() >= MAX_RASTERS) {
    auto oldest =
        std::min_element(_rasters.begin(), _rasters.end(), [](auto& a, auto& b) { return a.lastUse < b.lastUse; });
    if (oldest->lastUse < frame) _rasters.erase(oldest);
  }
  // A failed rasterisation is kept too (empty), so it is not retried every frame.
  _rasters.push_back({w, h, tex, frame});
  if (!tex) return {};
  return {tex.get(), Rect(0, 0, 1, 1)};
}

}  // namespace Engine
