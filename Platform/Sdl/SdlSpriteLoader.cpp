/*
 * Turns a path or SVG text into a named sprite. LoadSprite picks the route by extension: SVG text
 * goes through SpriteFromSvgText and stays a vector image, anything else is decoded by LoadTexture
 * into pixels and wrapped whole. Callers of the sprite functions get an empty sprite on failure,
 * while LoadTexture itself returns null.
 */
#include "Sdl/SdlSpriteLoader.h"

#include <SDL.h>

#include <filesystem>
#include <string_view>

#include "App/Debug.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"
#include "Resources/Resources.h"
#include "Sdl/SdlImageLibrary.h"
#include "Sdl/SdlSurfaces.h"
#include "Sdl/SdlSvgImage.h"

namespace Engine {

namespace {
// The file name without its last extension, as std::filesystem's stem() has
// it, without taking the whole path apart for every sprite.
std::string SpriteNameOf(std::string_view path) {
  // "art/hero.idle.png" gives "hero.idle": the last dot counts, and it is sought after the last
  // slash so a dot in a folder name does no harm. A leading dot is no extension, so ".svg" stays
  // ".svg".
  const size_t slash = path.rfind('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (file == "." || file == "..") return std::string(file);
  const size_t dot = file.rfind('.');
  return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

std::shared_ptr<Sprite> SdlSpriteLoader::SpriteFromSvgText(std::string svg, const std::string& name,
                                                           float pixelsPerUnit, Vector2 pivot) {
  auto image = SdlSvgImage::FromText(std::move(svg), name);
  if (!image) return Sprite::Empty(name);
  auto sprite = Sprite::CreateVector(image, pivot, pixelsPerUnit);
  sprite->name = name;
  return sprite;
}

std::shared_ptr<Sprite> SdlSpriteLoader::LoadSprite(const std::string& path, float pixelsPerUnit, Vector2 pivot) {
  std::string name = SpriteNameOf(path);
  // The comparison is case-sensitive: a path ending in ".SVG" takes the bitmap route below.
  if (EndsWith(path, ".svg")) {
    std::string text;
    if (!Resources::ReadFile(path, text)) {
      Debug::LogError(fmt::format("Sprite {}: file not found: {}", name, path));
      return Sprite::Empty(name);
    }
    return SpriteFromSvgText(std::move(text), name, pixelsPerUnit, pivot);
  }
  auto tex = LoadTexture(path);
  if (!tex) return Sprite::Empty(name);
  tex->name = name;
  auto sprite = Sprite::Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())),
                               pivot, pixelsPerUnit);
  sprite->name = name;
  return sprite;
}

std::shared_ptr<Texture2D> SdlSpriteLoader::LoadTexture(const std::string& path) {
  if (!std::filesystem::exists(path)) {
    Debug::LogError(fmt::format("Texture: file not found: {}", path));
    return nullptr;
  }
  const SdlImageLibrary* lib = SdlImageLibrary::Get();
  if (!lib) return nullptr;  // said once, by the loader
  SDL_Surface* s = lib->load(path.c_str());
  if (!s) {
    Debug::LogError(fmt::format("Texture: could not read {}: {}", path, IMG_GetError()));
    return nullptr;
  }
  auto tex = SdlSurfaces::ToTexture(s);
  // ToTexture has copied the pixels into the texture's own storage, so the surface is released
  // here whether or not the conversion worked.
  SDL_FreeSurface(s);
  return tex;
}

}  // namespace Engine
