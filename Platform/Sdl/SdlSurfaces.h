#pragma once

#include <memory>

struct SDL_Surface;

namespace Engine {

class Texture2D;

// Conversions between SDL surfaces and engine textures.
class SdlSurfaces {
 public:
  // Any pixel format; converted to RGBA. Empty when SDL cannot convert it.
  static std::shared_ptr<Texture2D> ToTexture(SDL_Surface* surface);
};

}  // namespace Engine
