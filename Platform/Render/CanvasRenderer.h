#pragma once

#include <vector>

#include "Core/Vector3.h"
#include "Render/DrawList.h"
#include "UI/Rect.h"

namespace Engine {

class FontMetrics;
class Graphic;
class Image;
class RawImage;
class RectTransform;
class Text;
class TextRasterizer;

// The overlay pass: every screen-overlay canvas above the world, lowest
// sorting order first, each drawing its graphics in hierarchy order (later
// on top). Images and raw images are one quad each; a text label is one quad
// per laid-out run, rasterised at the size it appears on screen so it stays
// sharp under the canvas scale. Without a text rasterizer labels are laid out
// but not drawn.
class CanvasRenderer {
 public:
  TextRasterizer* textRasterizer = nullptr;
  // Measures text for layout; the fixed stand-in metrics when not set.
  const FontMetrics* fontMetrics = nullptr;

  void Build(DrawList& out);

 private:
  void DrawImage(const Image& image, DrawList& out);
  void DrawRawImage(const RawImage& image, DrawList& out);
  void DrawText(const Text& text, DrawList& out);
  // A local rectangle of `rt` onto the target (y down) with uvs (v up in, v
  // down out).
  void AddRect(const RectTransform& rt, Rect local, Rect uv, Texture2D* texture, Color color, DrawList& out);

  std::vector<Graphic*> _graphics;
  float _height = 0;
};

}  // namespace Engine
