/*
 * Registers the loaders that read picture files into sprites and textures, each named after its
 * asset. Both claim .png, so the type asked for picks the loader.
 */
#include "Sdl/SdlAssetLoaders.h"

#include "Render/Sprite.h"
#include "Render/Texture2D.h"
#include "Resources/Resources.h"
#include "Sdl/SdlSpriteLoader.h"

namespace Engine {

void RegisterSdlAssetLoaders() {
  Resources::RegisterLoader<Sprite>("Sprite", {".svg", ".png"}, [](const AssetSource& src) {
    auto sprite = SdlSpriteLoader::LoadSprite(src.fullPath);
    sprite->name = src.name;
    return sprite;
  });
  Resources::RegisterLoader<Texture2D>("Texture2D", {".png"}, [](const AssetSource& src) {
    auto texture = SdlSpriteLoader::LoadTexture(src.fullPath);
    // Naming is skipped when no texture came back.
    if (texture) texture->name = src.name;
    return texture;
  });
}

}  // namespace Engine
