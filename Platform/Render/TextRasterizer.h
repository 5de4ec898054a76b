#pragma once

#include <string_view>

#include "UI/Rect.h"

namespace Engine {

class Texture2D;

// Turns a run of text into pixels: white glyphs on transparent pixels, so
// one image serves every colour (the draw tints it). Implementations cache
// by (font, size, text, style), so a run shown every frame is rasterised
// once, and may pack runs into shared textures so labels batch together.
class TextRasterizer {
 public:
  enum Style { NORMAL = 0, BOLD = 1, ITALIC = 2 };

  // Where a run's pixels are: a texture and the part of it (fractions, v up),
  // and the run's size in pixels.
  struct Image {
    Texture2D* texture = nullptr;
    Rect uv;
    int width = 0;
    int height = 0;
    explicit operator bool() const { return texture != nullptr; }
  };

  virtual ~TextRasterizer() = default;
  // Owned by the rasterizer and valid until EndFrame drops it for disuse;
  // empty for empty text or when no font could be found.
  virtual Image Rasterize(std::string_view font, int size, std::string_view text, int style) = 0;
  // Called once a frame, after the frame is presented: runs not used for a
  // while are freed.
  virtual void EndFrame() {}
};

}  // namespace Engine
