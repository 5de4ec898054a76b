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
  // One tint across a quad is the usual case, and mixes to itself.
  v.color = a.color == b.color ? a.color
                               : Color32{mix8(a.color.r, b.color.r), mix8(a.color.g, b.color.g),
                                         mix8(a.color.b, b.color.b), mix8(a.color.a, b.color.a)};
  v.uv = Vector2(mix(a.uv.x, b.uv.x), mix(a.uv.y, b.uv.y));
  return v;
}

// One Sutherland-Hodgman pass: keeps the part of `in` where side(v) >= 0.
template <class Polygon, class Side>
void ClipBy(const Polygon& in, Polygon& out, Side side) {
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

// A triangle cut by up to four lines, on the stack: a cut adds at most one
// corner to a convex polygon, so seven is the most it reaches; corners
// past the capacity (only from rounding on a sliver) are dropped.
struct SmallPolygon {
  std::array<DrawVertex, 12> corners;
  size_t count = 0;
  size_t size() const { return count; }
  void clear() { count = 0; }
  void push_back(const DrawVertex& v) {
    if (count < corners.size()) corners[count++] = v;
  }
  const DrawVertex& operator[](size_t i) const { return corners[i]; }
};
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
  // SDL's software renderer maps texture coordinates to whole pixels at
  // each corner, so a cut corner would land a pixel off: it draws pictures
  // whole.
  SDL_RendererInfo info{};
  _software = !renderer || SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::Region SdlRenderer::VisiblePart(const Color32* pixels, int width, int height) {
  auto row = [&](int y) { return pixels + static_cast<size_t>(y) * width; };
  auto clearRow = [&](int y) { return std::all_of(row(y), row(y) + width, [](Color32 p) { return p.a == 0; }); };
  int top = 0, bottom = height - 1;
  while (top < height && clearRow(top)) ++top;
  if (top == height) return {0, 0, 0, 0};
  while (clearRow(bottom)) --bottom;
  int left = width - 1, right = 0;
  for (int y = top; y <= bottom; ++y) {
    const Color32* r = row(y);
    for (int x = 0; x < left; ++x)
      if (r[x].a) {
        left = x;
        break;
      }
    for (int x = width - 1; x > right; --x)
      if (r[x].a) {
        right = x;
        break;
      }
  }
  const int x0 = std::max(left - 1, 0), y0 = std::max(top - 1, 0);
  const int x1 = std::min(right + 2, width), y1 = std::min(bottom + 2, height);
  return {x0, y0, x1 - x0, y1 - y0};
}
bool SdlRenderer::Clip(Geometry in, const Texture2D* texture, float width, float height) {
  const DrawVertex* vertices = in.vertices;
  const Box safe{-SAFE_MARGIN, -SAFE_MARGIN, width + SAFE_MARGIN, height + SAFE_MARGIN};
  bool near = true;
  for (int i = 0; i < in.vertexCount && near; ++i) near = safe.Holds(vertices[i].position);
  if (near) return false;

  const Box cut{-CLIP_MARGIN, -CLIP_MARGIN, width + CLIP_MARGIN, height + CLIP_MARGIN};
  const int* indices = in.indices;
  _clipVertices.clear();
  _clipIndices.clear();
  bool cutOne = false;
  Vector2 span, from;
  for (int t = 0; t + 2 < in.indexCount; t += 3) {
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
  const int64_t key = texture ? texture->GetInstanceID() : 0;
  if (cutOne && _warned.insert(key).second)
    Debug::LogWarning(fmt::format("Render: geometry with {} spans {:.0f} x {:.0f} px from ({:.0f}, {:.0f}), more "
                                  "than can be drawn safely; only its part on the {:.0f}x{:.0f} picture is drawn",
                                  texture ? fmt::format("texture '{}'", texture->name) : "no texture", span.x, span.y,
                                  from.x, from.y, width, height),
                      texture);
  return true;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, e] : _textures)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

const SdlRenderer::Entry* SdlRenderer::Upload(Texture2D& texture) {
  Entry& e = _textures[texture.GetInstanceID()];
  if (!e.slot) e.slot = texture.Slot();
  if (e.version != texture.version()) {
    if (texture.pixelsReleased() && e.texture && e.version == texture.patchedFrom() && !e.trimmed()) {
      // This renderer freed the pixels and holds the picture: only what was
      // written since goes.
      for (const Texture2D::Patch& patch : texture.patches()) {
        const SDL_Rect rect{patch.x, patch.y, patch.width, patch.height};
        SDL_UpdateTexture(e.texture, &rect, patch.pixels.data(), patch.width * 4);
      }
      texture.PatchesSent();
      e.version = texture.version();
      ++_uploads;
    } else if (texture.pixelsReleased()) {
      // Freed after a window's upload: nothing is left to send.
      if (_missingPixels.insert(texture.GetInstanceID()).second)
        Debug::LogError(fmt::format("Render: texture '{}' has no pixels left to upload (freed after an earlier "
                                    "upload); not drawn",
                                    texture.name),
                        &texture);
      return e.version && e.texture ? &e : nullptr;
    } else {
      UploadWhole(texture, e);
    }
  }
  if (!e.texture) return nullptr;  // all clear: nothing to draw
  int filter = texture.filterMode == FilterMode::Point ? 0 : 1;
  if (e.filter != filter) {
    SDL_SetTextureScaleMode(e.texture, filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    e.filter = filter;
  }
  return &e;
}

void SdlRenderer::UploadWhole(Texture2D& texture, Entry& e) {
  // Only a picture uploaded once and then freed is trimmed: one written
  // again may gain pixels outside today's part.
  const bool trims = releasesUploadedPixels && !_software && !texture.readable && !texture.writtenAfterUpload;
  const Region part = trims ? VisiblePart(texture.uploadData(), texture.width(), texture.height())
                            : Region{0, 0, texture.width(), texture.height()};
  if (e.texture && (part.width <= 0 || e.width != part.width || e.height != part.height)) {
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
  }
  if (!e.texture && part.width > 0) {
    e.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, part.width, part.height);
    if (!e.texture) {
      Debug::LogError(
          fmt::format("Render: could not create a {}x{} texture: {}", part.width, part.height, SDL_GetError()),
          &texture);
      return;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.width = part.width;
    e.height = part.height;
    e.filter = -1;
  }
  if (e.texture) {
    const Color32* rows = texture.uploadData() + static_cast<size_t>(part.y) * texture.width() + part.x;
    SDL_UpdateTexture(e.texture, nullptr, rows, texture.width() * 4);
    ++_uploads;
  }
  e.part = part;
  e.pictureWidth = texture.width();
  e.pictureHeight = texture.height();
  e.version = texture.version();
  if (releasesUploadedPixels) texture.ReleasePixels();  // only when it is not readable
}

SdlRenderer::Geometry SdlRenderer::CutToPart(Geometry in, const Region& part, int width, int height, CutBuffers& out) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float u0 = part.x > 0 ? part.x / w : -INFINITY;
  const float u1 = part.x + part.width < width ? (part.x + part.width) / w : INFINITY;
  const float v0 = part.y > 0 ? part.y / h : -INFINITY;
  const float v1 = part.y + part.height < height ? (part.y + part.height) / h : INFINITY;
  const float uScale = w / part.width, uOffset = -part.x / static_cast<float>(part.width);
  const float vScale = h / part.height, vOffset = -part.y / static_cast<float>(part.height);
  out.vertices.clear();
  out.indices.clear();
  SmallPolygon first, second;
  for (int t = 0; t + 2 < in.indexCount; t += 3) {
    SmallPolygon* polygon = &first;
    SmallPolygon* scratch = &second;
    polygon->clear();
    for (int k = 0; k < 3; ++k) polygon->push_back(in.vertices[in.indices[t + k]]);
    bool inside = true;
    for (size_t k = 0; k < 3; ++k) {
      const Vector2& uv = (*polygon)[k].uv;
      inside = inside && uv.x >= u0 && uv.x <= u1 && uv.y >= v0 && uv.y <= v1;
    }
    if (!inside) {
      auto cut = [&](auto side) {
        ClipBy(*polygon, *scratch, side);
        std::swap(polygon, scratch);
      };
      if (u0 > -INFINITY) cut([&](const DrawVertex& v) { return v.uv.x - u0; });
      if (u1 < INFINITY) cut([&](const DrawVertex& v) { return u1 - v.uv.x; });
      if (v0 > -INFINITY) cut([&](const DrawVertex& v) { return v.uv.y - v0; });
      if (v1 < INFINITY) cut([&](const DrawVertex& v) { return v1 - v.uv.y; });
      if (polygon->size() < 3) continue;
    }
    const int base = static_cast<int>(out.vertices.size());
    for (size_t k = 0; k < polygon->size(); ++k) {
      DrawVertex v = (*polygon)[k];
      // SDL refuses a whole call for one coordinate outside 0..1, and the
      // cut edges map to 0 or 1 only up to rounding.
      v.uv =
          Vector2(std::clamp(v.uv.x * uScale + uOffset, 0.0f, 1.0f), std::clamp(v.uv.y * vScale + vOffset, 0.0f, 1.0f));
      out.vertices.push_back(v);
    }
    for (int k = 2; k < static_cast<int>(polygon->size()); ++k)
      out.indices.insert(out.indices.end(), {base, base + k - 1, base + k});
  }
  return {out.vertices.data(), static_cast<int>(out.vertices.size()), out.indices.data(),
          static_cast<int>(out.indices.size())};
}

int64_t SdlRenderer::uploadedPixels() const {
  int64_t total = 0;
  for (const auto& [id, e] : _textures)
    if (e.texture) total += static_cast<int64_t>(e.width) * e.height;
  return total;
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
  for (const DrawBatch& b : list.batches()) {
    Geometry g{list.vertices().data() + b.firstVertex, b.vertexCount, list.indices().data() + b.firstIndex,
               b.indexCount};
    SDL_Texture* tex = nullptr;
    if (b.texture) {
      const Entry* e = Upload(*b.texture);
      if (!e) continue;
      tex = e->texture;
      if (e->trimmed()) g = CutToPart(g, e->part, e->pictureWidth, e->pictureHeight, _cut);
    }
    if (Clip(g, b.texture, static_cast<float>(placed ? v.width : w), static_cast<float>(placed ? v.height : h)))
      g = {_clipVertices.data(), static_cast<int>(_clipVertices.size()), _clipIndices.data(),
           static_cast<int>(_clipIndices.size())};
    if (g.indexCount > 0)
      SDL_RenderGeometry(_renderer, tex, reinterpret_cast<const SDL_Vertex*>(g.vertices), g.vertexCount, g.indices,
                         g.indexCount);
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
