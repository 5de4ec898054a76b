#include "Sdl/SdlSurfaces.h"

#include <SDL.h>

#include <cstring>

#include "Render/Texture2D.h"

namespace Engine {

std::shared_ptr<Texture2D> SdlSurfaces::ToTexture(SDL_Surface* surface) {
  if (!surface) return nullptr;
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
