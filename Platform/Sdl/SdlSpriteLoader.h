#pragma once

#include <memory>
#include <string>

#include "Core/Vector2.h"

namespace Engine {

class Sprite;
class Texture2D;

// Reads sprite art from files: SVG (kept as vectors, rasterised at the size
// drawn) and PNG through SDL2_image. A file that is missing or unreadable
// gives one error line and an empty stand-in sprite that draws nothing.
class SdlSpriteLoader {
 public:
  static std::shared_ptr<Sprite> LoadSprite(const std::string& path, float pixelsPerUnit = 100,
                                            Vector2 pivot = {0.5f, 0.5f});
  static std::shared_ptr<Sprite> SpriteFromSvgText(std::string svg, const std::string& name, float pixelsPerUnit = 100,
                                                   Vector2 pivot = {0.5f, 0.5f});
  // A bitmap file (PNG and the other formats SDL2_image reads); empty and a
  // log line on failure.
  static std::shared_ptr<Texture2D> LoadTexture(const std::string& path);
};

}  // namespace Engine
