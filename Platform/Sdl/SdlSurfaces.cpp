#include "Sdl/SdlSurfaces.h"

#include <SDL.h>

#include <cstring>

#include "Render/Texture2D.h"

namespace Engine {

std::shared_ptr<Texture2D> SdlSurfaces::ToTexture(SDL_Surface* surface) {
  if (!surface) return nullptr;
  // Straight into the texture's rows: a rasterised full-screen picture is
  // megabytes, and a converted copy first doubled it. Palettes and colour
  // keys (which a conversion turns into alpha) take the converted copy.
  if (!SDL_ISPIXELFORMAT_INDEXED(surface->format->format) && !SDL_HasColorKey(surface)) {
    auto tex = std::make_shared<Texture2D>(surface->w, surface->h);
    SDL_LockSurface(surface);
    const int rc = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                                     SDL_PIXELFORMAT_RGBA32, tex->raw().data(), surface->w * 4);
    SDL_UnlockSurface(surface);
    if (rc == 0) return tex;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return nullptr;
  auto tex = std::make_shared<Texture2D>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  auto* dst = reinterpret_cast<uint8_t*>(tex->raw().data());
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(dst + static_cast<size_t>(y) * rgba->w * 4, static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return tex;
}

}  // namespace Engine
