#pragma once

#include <string_view>

namespace Engine {

class Texture2D;

// Turns a run of text into a texture: white glyphs on transparent pixels, so
// one texture serves every colour (the draw tints it). Implementations cache
// by (font, size, text, style); a run shown every frame is rasterised once.
class TextRasterizer {
 public:
  enum Style { NORMAL = 0, BOLD = 1, ITALIC = 2 };

  virtual ~TextRasterizer() = default;
  // Owned by the rasterizer and valid until EndFrame drops it for disuse;
  // nullptr for empty text or when no font could be found.
  virtual Texture2D* Rasterize(std::string_view font, int size, std::string_view text, int style) = 0;
  // Called once a frame: runs not used for a while are freed.
  virtual void EndFrame() {}
};

}  // namespace Engine
