#include "Render/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "Core/GameObject.h"
#include "Core/Transform.h"
#include "Render/Camera.h"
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
constexpr int MAX_TEXT_PIXELS = 1024;

// The engine is linked statically, so each type has one type_info object;
// comparing addresses avoids the name comparison typeid equality falls back
// to, and the dynamic_cast a hot walk cannot afford on every component.
template <class T>
bool IsExactly(const Component& c) {
  return &typeid(c) == &typeid(T);
}
}  // namespace

void CanvasRenderer::Build(DrawList& out) {
  _canvases = Canvas::OverlayCanvases();
  Build(out, _canvases);
}

void CanvasRenderer::Build(DrawList& out, std::vector<Canvas*>& canvases) {
  _height = static_cast<float>(Screen::height());
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* canvas : canvases) {
    canvas->Refresh();
    DrawTree(*canvas, Affine{}, out);
  }
}

void CanvasRenderer::DrawWorld(const Canvas& canvas, const Camera& camera, DrawList& out) {
  _height = static_cast<float>(Screen::height());
  // World to screen pixels (y up) through the camera, as one affine map.
  Quaternion inverse = camera.transform()->rotation().Inverse();
  float ppu = camera.pixelsPerUnit();
  Affine view;
  view.x = inverse * Vector3(ppu, 0, 0);
  view.y = inverse * Vector3(0, ppu, 0);
  view.z = inverse * Vector3(0, 0, ppu);
  view.t = Vector3(Screen::width() * 0.5f, Screen::height() * 0.5f, 0) - view.Direction(camera.transform()->position());
  DrawTree(canvas, view, out);
}

void CanvasRenderer::DrawTree(const Canvas& canvas, const Affine& outer, DrawList& out) {
  Node root{nullptr, outer, Rect()};
  // The canvas object's own parent placement (normally none).
  if (const Transform* p = canvas.transform()->parent()) {
    Quaternion r = p->rotation();
    Vector3 s = p->lossyScale();
    root.world.x = outer.Direction(r * Vector3(s.x, 0, 0));
    root.world.y = outer.Direction(r * Vector3(0, s.y, 0));
    root.world.z = outer.Direction(r * Vector3(0, 0, s.z));
    root.world.t = outer.Apply(p->position());
  }
  Walk(*canvas.gameObject(), root, out);
}

void CanvasRenderer::Walk(const GameObject& go, const Node& parent, DrawList& out) {
  if (!go.activeInHierarchy()) return;
  const Transform* t = go.transform();
  Node node;
  node.transform = t;
  node.world = parent.world.Child(*t);
  if (IsExactly<RectTransform>(*t) || dynamic_cast<const RectTransform*>(t)) {
    // As RectTransform::rect(), from the parent's rectangle already known.
    auto* rt = static_cast<const RectTransform*>(t);
    Vector2 size = Vector2::Scale(parent.rect.size(), rt->anchorMax() - rt->anchorMin()) + rt->sizeDelta();
    node.rect = Rect(-rt->pivot().x * size.x, -rt->pivot().y * size.y, size.x, size.y);
  }
  const auto& components = go.Components();
  for (size_t i = 1; i < components.size(); ++i) {
    const Component& c = *components[i];
    const Graphic* g = nullptr;
    if (IsExactly<RawImage>(c) || IsExactly<Image>(c) || IsExactly<Text>(c))
      g = static_cast<const Graphic*>(&c);
    else
      g = dynamic_cast<const Graphic*>(&c);
    if (g && g->enabled() && g->IsAlive()) DrawGraphic(*g, node, out);
  }
  for (const auto& child : go.Children()) Walk(*child, node, out);
}

void CanvasRenderer::DrawGraphic(const Graphic& g, const Node& node, DrawList& out) {
  if (g.drawColor().a <= 0) return;
  if (IsExactly<RawImage>(g)) {
    auto& raw = static_cast<const RawImage&>(g);
    AddRect(node, node.rect, raw.uvRect, raw.texture.get(), raw.drawColor(), out);
  } else if (auto* image = IsExactly<Image>(g) ? static_cast<const Image*>(&g) : dynamic_cast<const Image*>(&g)) {
    DrawImage(*image, node, out);
  } else if (auto* text = IsExactly<Text>(g) ? static_cast<const Text*>(&g) : dynamic_cast<const Text*>(&g)) {
    DrawText(*text, node, out);
  } else if (auto* rawSub = dynamic_cast<const RawImage*>(&g)) {
    AddRect(node, node.rect, rawSub->uvRect, rawSub->texture.get(), rawSub->drawColor(), out);
  }
}

void CanvasRenderer::AddRect(const Node& node, Rect local, Rect uv, Texture2D* texture, Color color, DrawList& out,
                             bool snap) {
  const Vector3 corners[4] = {{local.xMin(), local.yMax(), 0},
                              {local.xMax(), local.yMax(), 0},
                              {local.xMax(), local.yMin(), 0},
                              {local.xMin(), local.yMin(), 0}};
  Vector2 target[4];
  for (int i = 0; i < 4; ++i) {
    Vector3 w = node.world.Apply(corners[i]);
    target[i] = {w.x, _height - w.y};
  }
  // Text rasterised at its on-screen size lands on whole pixels when it is
  // not turned, so each glyph pixel maps to one screen pixel and stays crisp.
  if (snap && node.world.x.y == 0 && node.world.y.x == 0) {
    Vector2 shift{std::round(target[0].x) - target[0].x, std::round(target[0].y) - target[0].y};
    for (auto& p : target) p += shift;
  }
  float vTop = 1 - uv.yMax(), vBottom = 1 - uv.yMin();
  const Vector2 uvs[4] = {{uv.xMin(), vTop}, {uv.xMax(), vTop}, {uv.xMax(), vBottom}, {uv.xMin(), vBottom}};
  out.AddQuad(texture, target, uvs, Color32::From(color));
}

void CanvasRenderer::DrawImage(const Image& image, const Node& node, DrawList& out) {
  Rect local, fraction;
  if (!image.VisibleQuad(local, fraction)) return;
  if (!image.sprite) {
    AddRect(node, local, Rect(0, 0, 1, 1), nullptr, image.drawColor(), out);
    return;
  }
  if (image.sprite->IsEmpty()) return;
  float pxWide = local.width * node.world.x.Magnitude(), pxHigh = local.height * node.world.y.Magnitude();
  Sprite::Source src = image.sprite->SourceFor(std::abs(pxWide) / std::max(fraction.width, 1e-3f),
                                               std::abs(pxHigh) / std::max(fraction.height, 1e-3f));
  if (!src.texture) return;
  Rect uv(src.uv.x + fraction.x * src.uv.width, src.uv.y + fraction.y * src.uv.height, fraction.width * src.uv.width,
          fraction.height * src.uv.height);
  AddRect(node, local, uv, src.texture, image.drawColor(), out);
}

void CanvasRenderer::DrawText(const Text& text, const Node& node, DrawList& out) {
  if (text.text.empty()) return;
  const FontMetrics& metrics = fontMetrics ? *fontMetrics : FixedFontMetrics::Instance();
  const TextLayout& layout = text.Layout(metrics);
  if (!textRasterizer) return;
  const std::string& font = text.font.empty() ? std::string(DEFAULT_FONT) : text.font;
  float scale = node.world.y.Magnitude();
  if (scale <= 1e-4f) return;
  for (const TextGlyphRun& run : layout.runs) {
    // Capped so a label zoomed far past the screen does not rasterise glyphs
    // of unbounded size; beyond the cap it is stretched instead.
    int pixelSize = std::clamp(static_cast<int>(std::lround(run.fontSize * scale)), 1, MAX_TEXT_PIXELS);
    int style = (run.bold ? TextRasterizer::BOLD : 0) | (run.italic ? TextRasterizer::ITALIC : 0);
    TextRasterizer::Image img = textRasterizer->Rasterize(font, pixelSize, run.text, style);
    if (!img) continue;
    // The image is in screen pixels at the rounded size; scaled back to the
    // layout's size its top sits one ascent above the baseline.
    float toLocal = static_cast<float>(run.fontSize) / static_cast<float>(pixelSize);
    float ascent = metrics.Ascent(font, pixelSize) * toLocal;
    float w = static_cast<float>(img.width) * toLocal, h = static_cast<float>(img.height) * toLocal;
    Rect local(run.x, run.baseline + ascent - h, w, h);
    AddRect(node, local, img.uv, img.texture, text.RunColor(run), out, true);
  }
}

}  // namespace Engine
