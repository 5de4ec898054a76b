#include "Render/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "Core/Transform.h"
#include "Render/Screen.h"
#include "Render/Sprite.h"
#include "Render/TextRasterizer.h"
#include "Render/Texture2D.h"
#include "UI/Canvas.h"
#include "UI/FixedFontMetrics.h"
#include "UI/Graphic.h"
#include "UI/Image.h"
#include "UI/RawImage.h"
#include "UI/RectTransform.h"
#include "UI/Text.h"

namespace Engine {

namespace {
// The engine's default font when a label names none.
constexpr const char* DEFAULT_FONT = "DejaVuSans";
}  // namespace

void CanvasRenderer::Build(DrawList& out) {
  _height = static_cast<float>(Screen::height());
  for (Canvas* canvas : Canvas::OverlayCanvases()) {
    canvas->Refresh();
    _graphics.clear();
    canvas->CollectGraphics(_graphics);
    for (Graphic* g : _graphics) {
      if (g->drawColor().a <= 0 || !g->rectTransform()) continue;
      const auto& type = typeid(*g);
      if (type == typeid(RawImage))
        DrawRawImage(static_cast<const RawImage&>(*g), out);
      else if (auto* image = dynamic_cast<const Image*>(g))
        DrawImage(*image, out);
      else if (auto* text = dynamic_cast<const Text*>(g))
        DrawText(*text, out);
    }
  }
}

void CanvasRenderer::AddRect(const RectTransform& rt, Rect local, Rect uv, Texture2D* texture, Color color,
                             DrawList& out) {
  const Vector3 corners[4] = {{local.xMin(), local.yMax(), 0},
                              {local.xMax(), local.yMax(), 0},
                              {local.xMax(), local.yMin(), 0},
                              {local.xMin(), local.yMin(), 0}};
  Vector2 target[4];
  for (int i = 0; i < 4; ++i) {
    Vector3 w = rt.TransformPoint(corners[i]);
    target[i] = {w.x, _height - w.y};
  }
  float vTop = 1 - uv.yMax(), vBottom = 1 - uv.yMin();
  const Vector2 uvs[4] = {{uv.xMin(), vTop}, {uv.xMax(), vTop}, {uv.xMax(), vBottom}, {uv.xMin(), vBottom}};
  out.AddQuad(texture, target, uvs, Color32::From(color));
}

void CanvasRenderer::DrawRawImage(const RawImage& image, DrawList& out) {
  const RectTransform& rt = *image.rectTransform();
  AddRect(rt, rt.rect(), image.uvRect, image.texture.get(), image.drawColor(), out);
}

void CanvasRenderer::DrawImage(const Image& image, DrawList& out) {
  Rect local, fraction;
  if (!image.VisibleQuad(local, fraction)) return;
  const RectTransform& rt = *image.rectTransform();
  if (!image.sprite) {
    AddRect(rt, local, Rect(0, 0, 1, 1), nullptr, image.drawColor(), out);
    return;
  }
  if (image.sprite->IsEmpty()) return;
  Vector3 scale = rt.lossyScale();
  Sprite::Source src = image.sprite->SourceFor(std::abs(local.width * scale.x) / std::max(fraction.width, 1e-3f),
                                               std::abs(local.height * scale.y) / std::max(fraction.height, 1e-3f));
  if (!src.texture) return;
  Rect uv(src.uv.x + fraction.x * src.uv.width, src.uv.y + fraction.y * src.uv.height, fraction.width * src.uv.width,
          fraction.height * src.uv.height);
  AddRect(rt, local, uv, src.texture, image.drawColor(), out);
}

void CanvasRenderer::DrawText(const Text& text, DrawList& out) {
  if (text.text.empty()) return;
  const FontMetrics& metrics = fontMetrics ? *fontMetrics : FixedFontMetrics::Instance();
  const TextLayout& layout = text.Layout(metrics);
  if (!textRasterizer) return;
  const RectTransform& rt = *text.rectTransform();
  const std::string& font = text.font.empty() ? std::string(DEFAULT_FONT) : text.font;
  float scale = std::abs(rt.lossyScale().y);
  if (scale <= 1e-4f) return;
  for (const TextGlyphRun& run : layout.runs) {
    int pixelSize = std::max(1, static_cast<int>(std::lround(run.fontSize * scale)));
    int style = (run.bold ? TextRasterizer::BOLD : 0) | (run.italic ? TextRasterizer::ITALIC : 0);
    Texture2D* tex = textRasterizer->Rasterize(font, pixelSize, run.text, style);
    if (!tex) continue;
    // The texture is in screen pixels at the rounded size; scaled back to the
    // layout's size its top sits one ascent above the baseline.
    float toLocal = static_cast<float>(run.fontSize) / static_cast<float>(pixelSize);
    float ascent = metrics.Ascent(font, pixelSize) * toLocal;
    Rect local(run.x, run.baseline + ascent - tex->height() * toLocal, tex->width() * toLocal, tex->height() * toLocal);
    AddRect(rt, local, Rect(0, 0, 1, 1), tex, text.RunColor(run), out);
  }
}

}  // namespace Engine
