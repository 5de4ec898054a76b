#include "Sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "App/Debug.h"
#include "Render/DrawList.h"
#include "Render/Texture2D.h"

namespace Engine {

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must match SDL_Vertex");
static_assert(offsetof(DrawVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {
uint8_t Byte(float v) { return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }

// SDL's software renderer draws triangles in fixed point and a scaled
// rectangle through a scratch picture the size of the whole rectangle,
// however little of it is on the target. Measured with SDL 2.26 on a
// 720 x 1280 target: a rotated textured square some 14000 px across draws
// nothing, a plain one somewhat past 10^5; a textured rectangle 2 * 10^4 px
// wide takes 1.6 GB, at 4 * 10^4 it crashes, and beyond it asks for
// terabytes. Small triangles, however far away, are harmless. So a batch
// within SAFE_MARGIN of the target goes to SDL untouched (every ordinary
// picture is drawn exactly as before); otherwise a triangle with nothing on
// the target is left out, and one wider or taller than SAFE_EXTENT is cut to
// the target plus CLIP_MARGIN first. Both are exact: nothing of the first
// would show, and position, tint and texture coordinate are linear across a
// triangle.
constexpr float SAFE_MARGIN = 1024;
constexpr float SAFE_EXTENT = 4096;
constexpr float CLIP_MARGIN = 4;

struct Box {
  float x0, y0, x1, y1;
  // False for NaN too.
  bool Holds(const Vector2& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

DrawVertex Lerp(const DrawVertex& a, const DrawVertex& b, float t) {
  auto mix = [t](float p, float q) { return p + (q - p) * t; };
  auto mix8 = [&](uint8_t p, uint8_t q) { return static_cast<uint8_t>(std::lround(mix(p, q))); };
  DrawVertex v;
  v.position = Vector2(mix(a.position.x, b.position.x), mix(a.position.y, b.position.y));
  v.color = Color32{mix8(a.color.r, b.color.r), mix8(a.color.g, b.color.g), mix8(a.color.b, b.color.b),
                    mix8(a.color.a, b.color.a)};
  v.uv = Vector2(mix(a.uv.x, b.uv.x), mix(a.uv.y, b.uv.y));
  return v;
}

// One Sutherland-Hodgman pass: keeps the part of `in` where side(v) >= 0.
template <class Side>
void ClipBy(const std::vector<DrawVertex>& in, std::vector<DrawVertex>& out, Side side) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const DrawVertex& a = in[i];
    const DrawVertex& b = in[(i + 1) % in.size()];
    const float da = side(a), db = side(b);
    if (da >= 0) out.push_back(a);
    // The cut point of an edge comes out the same whichever way round the
    // edge is walked, so two triangles sharing it still meet without a gap.
    if ((da >= 0) != (db >= 0)) {
      const bool aFirst = a.position.x < b.position.x || (a.position.x == b.position.x && a.position.y < b.position.y);
      out.push_back(aFirst ? Lerp(a, b, da / (da - db)) : Lerp(b, a, db / (db - da)));
    }
  }
}
}  // namespace

bool SdlRenderer::Clip(const DrawList& list, const DrawBatch& b, float width, float height) {
  const DrawVertex* vertices = list.vertices().data() + b.firstVertex;
  const Box safe{-SAFE_MARGIN, -SAFE_MARGIN, width + SAFE_MARGIN, height + SAFE_MARGIN};
  bool near = true;
  for (int i = 0; i < b.vertexCount && near; ++i) near = safe.Holds(vertices[i].position);
  if (near) return false;

  const Box cut{-CLIP_MARGIN, -CLIP_MARGIN, width + CLIP_MARGIN, height + CLIP_MARGIN};
  const int* indices = list.indices().data() + b.firstIndex;
  _clipVertices.clear();
  _clipIndices.clear();
  bool cutOne = false;
  Vector2 span, from;
  for (int t = 0; t + 2 < b.indexCount; t += 3) {
    const std::array<const DrawVertex*, 3> corner{&vertices[indices[t]], &vertices[indices[t + 1]],
                                                  &vertices[indices[t + 2]]};
    Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    bool finite = true;
    for (const DrawVertex* v : corner) {
      finite = finite && std::isfinite(v->position.x) && std::isfinite(v->position.y);
      box = Box{std::min(box.x0, v->position.x), std::min(box.y0, v->position.y), std::max(box.x1, v->position.x),
                std::max(box.y1, v->position.y)};
    }
    const bool huge = !finite || box.x1 - box.x0 > SAFE_EXTENT || box.y1 - box.y0 > SAFE_EXTENT;
    if (huge && !cutOne) {
      cutOne = true;
      span = Vector2(box.x1 - box.x0, box.y1 - box.y0);
      from = corner[0]->position;
    }
    if (!finite) continue;  // nothing of it can be placed
    if (box.x1 < cut.x0 || box.x0 > cut.x1 || box.y1 < cut.y0 || box.y0 > cut.y1) continue;  // nothing shows
    _polygon.assign({*corner[0], *corner[1], *corner[2]});
    if (huge) {
      ClipBy(_polygon, _scratch, [&](const DrawVertex& v) { return v.position.x - cut.x0; });
      ClipBy(_scratch, _polygon, [&](const DrawVertex& v) { return cut.x1 - v.position.x; });
      ClipBy(_polygon, _scratch, [&](const DrawVertex& v) { return v.position.y - cut.y0; });
      ClipBy(_scratch, _polygon, [&](const DrawVertex& v) { return cut.y1 - v.position.y; });
    }
    const int first = static_cast<int>(_clipVertices.size());
    _clipVertices.insert(_clipVertices.end(), _polygon.begin(), _polygon.end());
    for (int k = 2; k < static_cast<int>(_polygon.size()); ++k)
      _clipIndices.insert(_clipIndices.end(), {first, first + k - 1, first + k});
  }
  // Once per texture for the renderer's life: the same mistake repeats every frame.
  const int64_t key = b.texture ? b.texture->GetInstanceID() : 0;
  if (cutOne && _warned.insert(key).second)
    Debug::LogWarning(fmt::format("Render: geometry with {} spans {:.0f} x {:.0f} px from ({:.0f}, {:.0f}), more "
                                  "than can be drawn safely; only its part on the {:.0f}x{:.0f} picture is drawn",
                                  b.texture ? fmt::format("texture '{}'", b.texture->name) : "no texture", span.x,
                                  span.y, from.x, from.y, width, height),
                      b.texture);
  return true;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, e] : _textures)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* SdlRenderer::Upload(Texture2D& texture) {
  Entry& e = _textures[texture.GetInstanceID()];
  if (!e.slot) e.slot = texture.Slot();
  if (e.texture && (e.width != texture.width() || e.height != texture.height())) {
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
  }
  if (!e.texture) {
    e.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                  texture.height());
    if (!e.texture) {
      Debug::LogError(fmt::format("Render: could not create a {}x{} texture: {}", texture.width(), texture.height(),
                                  SDL_GetError()),
                      &texture);
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.width = texture.width();
    e.height = texture.height();
    e.version = 0;
  }
  if (e.version != texture.version()) {
    if (texture.pixelsReleased()) {
      // Freed after a window's upload: nothing is left to send.
      if (_missingPixels.insert(texture.GetInstanceID()).second)
        Debug::LogError(fmt::format("Render: texture '{}' has no pixels left to upload (freed after an earlier "
                                    "upload); not drawn",
                                    texture.name),
                        &texture);
      return e.version ? e.texture : nullptr;
    }
    SDL_UpdateTexture(e.texture, nullptr, texture.uploadData(), texture.width() * 4);
    e.version = texture.version();
    ++_uploads;
    if (releasesUploadedPixels) texture.ReleasePixels();  // only when it is not readable
  }
  int filter = texture.filterMode == FilterMode::Point ? 0 : 1;
  if (e.filter != filter) {
    SDL_SetTextureScaleMode(e.texture, filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    e.filter = filter;
  }
  return e.texture;
}

void SdlRenderer::Draw(const DrawList& list) {
  const Color& c = list.clearColor;
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  const Viewport& v = list.viewport;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  const bool placed = v.width > 0 && v.height > 0 && !v.Covers(w, h);
  if (placed) {
    // Clearing ignores the viewport, so the bars take the whole target first
    // and the picture's own background is a rectangle inside it.
    const Color& bar = DrawList::BAR_COLOR;
    SDL_SetRenderDrawColor(_renderer, Byte(bar.r), Byte(bar.g), Byte(bar.b), Byte(bar.a));
    SDL_RenderSetViewport(_renderer, nullptr);
    SDL_RenderClear(_renderer);
    const SDL_Rect rect{v.x, v.y, v.width, v.height};
    SDL_RenderSetViewport(_renderer, &rect);
    const SDL_Rect inside{0, 0, v.width, v.height};
    SDL_RenderSetClipRect(_renderer, &inside);
    SDL_SetRenderDrawColor(_renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderFillRect(_renderer, &inside);
  } else {
    SDL_SetRenderDrawColor(_renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderClear(_renderer);
  }
  // Untextured geometry blends by the draw blend mode, textured by each
  // texture's own.
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  _geometryCalls = 0;
  auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.vertices().data());
  for (const DrawBatch& b : list.batches()) {
    SDL_Texture* tex = b.texture ? Upload(*b.texture) : nullptr;
    if (b.texture && !tex) continue;
    if (Clip(list, b, static_cast<float>(placed ? v.width : w), static_cast<float>(placed ? v.height : h))) {
      if (!_clipIndices.empty())
        SDL_RenderGeometry(_renderer, tex, reinterpret_cast<const SDL_Vertex*>(_clipVertices.data()),
                           static_cast<int>(_clipVertices.size()), _clipIndices.data(),
                           static_cast<int>(_clipIndices.size()));
    } else {
      SDL_RenderGeometry(_renderer, tex, vertices + b.firstVertex, b.vertexCount, list.indices().data() + b.firstIndex,
                         b.indexCount);
    }
    ++_geometryCalls;
  }
  // Reading pixels back goes through the viewport; screenshots want the whole target.
  if (placed) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_RenderSetViewport(_renderer, nullptr);
  }
  if (++_framesSincePrune >= 60) Prune();
}

void SdlRenderer::Prune() {
  _framesSincePrune = 0;
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (!it->second.slot || !it->second.slot->target) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace Engine
