#pragma once

#include <memory>
#include <string>

#include "Render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

class SdlRenderer;
class Texture2D;

// SDL's software renderer drawing into a surface in memory: needs no display
// and gives the same bytes on every run, so screenshots of it can be compared
// with committed reference images.
class SdlOffscreenBackend final : public RenderBackend {
 public:
  SdlOffscreenBackend(int width, int height);
  ~SdlOffscreenBackend() override;

  bool ok() const { return _renderer != nullptr; }
  bool DrawableSize(int& width, int& height) override;
  void Present(const DrawList& list) override;

  // The last presented frame as a PNG; false (and a log line) on failure.
  bool SaveScreenshot(const std::string& path) const;
  // The last presented frame, bottom row first as Texture2D keeps it.
  std::shared_ptr<Texture2D> ReadPixels() const;
  int geometryCalls() const;

 private:
  int _width, _height;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<SdlRenderer> _replay;
};

}  // namespace Engine
