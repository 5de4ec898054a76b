/*
 * Draws frames into a surface in memory through SDL's software renderer, then hands the pixels out
 * as a PNG or a texture. Present replays a draw list into the surface, and the two readers take
 * whatever it holds at that moment. If construction fails, Present does nothing.
 */
#include "Sdl/SdlOffscreenBackend.h"

#include <SDL.h>

#include <cstring>

#include "App/Debug.h"
#include "Render/Texture2D.h"
#include "Sdl/SdlImageLibrary.h"
#include "Sdl/SdlRenderer.h"

namespace Engine {

SdlOffscreenBackend::SdlOffscreenBackend(int width, int height) : _width(width), _height(height) {
  _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
  // Without a surface _renderer stays null as well, so this one check covers both failures.
  if (!_renderer) {
    Debug::LogError(fmt::format("Render: no software renderer for a {}x{} surface: {}", width, height, SDL_GetError()));
    return;
  }
  _replay = std::make_unique<SdlRenderer>(_renderer);
}

SdlOffscreenBackend::~SdlOffscreenBackend() {
  // The replay destroys its textures, which belong to the renderer, so it goes first; the renderer
  // in turn goes before the surface it draws into.
  _replay.reset();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
}

bool SdlOffscreenBackend::DrawableSize(int& width, int& height) {
  width = _width;
  height = _height;
  return true;
}

void SdlOffscreenBackend::Present(const DrawList& list) {
  if (!_replay) return;
  _replay->Draw(list);
  // The software renderer queues commands; this runs them into the surface.
  SDL_RenderPresent(_renderer);
}

int SdlOffscreenBackend::geometryCalls() const { return _replay ? _replay->geometryCalls() : 0; }

bool SdlOffscreenBackend::SaveScreenshot(const std::string& path) const {
  if (!_surface) return false;
  const SdlImageLibrary* img = SdlImageLibrary::Get();
  if (!img) return false;  // said once, by the loader
  if (img->savePng(_surface, path.c_str()) != 0) {
    Debug::LogError(fmt::format("Render: could not write the screenshot {}: {}", path, IMG_GetError()));
    return false;
  }
  return true;
}

std::shared_ptr<Texture2D> SdlOffscreenBackend::ReadPixels() const {
  auto tex = std::make_shared<Texture2D>(_width, _height);
  if (!_surface) return tex;
  SDL_LockSurface(_surface);
  auto* dst = reinterpret_cast<uint8_t*>(tex->raw().data());
  // Copied row by row because the surface's pitch may exceed the packed row: at width 10 each row
  // copies 40 bytes, whatever the pitch.
  for (int y = 0; y < _height; ++y)
    std::memcpy(dst + static_cast<size_t>(y) * _width * 4,
                static_cast<uint8_t*>(_surface->pixels) + y * _surface->pitch, static_cast<size_t>(_width) * 4);
  SDL_UnlockSurface(_surface);
  return tex;
}

}  // namespace Engine
