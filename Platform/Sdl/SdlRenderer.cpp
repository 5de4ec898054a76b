#include "Sdl/SdlRenderer.h"

#include <SDL.h>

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
}  // namespace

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
    SDL_UpdateTexture(e.texture, nullptr, texture.raw().data(), texture.width() * 4);
    e.version = texture.version();
    ++_uploads;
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
    SDL_RenderGeometry(_renderer, tex, vertices + b.firstVertex, b.vertexCount, list.indices().data() + b.firstIndex,
                       b.indexCount);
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
