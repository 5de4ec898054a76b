#include "Sdl/SdlSvgImage.h"

#include <SDL.h>

#include "App/Debug.h"
#include "Render/RasterCache.h"
#include "Render/SvgSize.h"
#include "Render/Texture2D.h"
#include "Sdl/SdlImageLibrary.h"
#include "Sdl/SdlSurfaces.h"

namespace Engine {

std::shared_ptr<SdlSvgImage> SdlSvgImage::FromText(std::string svg, const std::string& nameForLog) {
  auto img = std::make_shared<SdlSvgImage>();
  // The root element's attributes nearly always give the size; only what
  // they leave open is asked of the rasteriser, by drawing the document at
  // its own size.
  if (auto size = SvgSize::Read(svg)) {
    img->_size = *size;
  } else {
    const SdlImageLibrary* lib = SdlImageLibrary::Get();
    SDL_RWops* rw = lib ? SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size())) : nullptr;
    // SDL2_image leaks a little when asked to parse what is no SVG at all.
    SDL_Surface* probe = rw && lib->isSvg(rw) ? lib->loadSvgRw(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!probe || probe->w <= 0 || probe->h <= 0) {
      if (probe) SDL_FreeSurface(probe);
      Debug::LogError(fmt::format("Sprite {}: not a readable SVG document", nameForLog));
      return nullptr;
    }
    img->_size = {static_cast<float>(probe->w), static_cast<float>(probe->h)};
    SDL_FreeSurface(probe);
  }
  img->_svg = std::move(svg);
  img->_name = nameForLog;
  return img;
}

std::shared_ptr<Texture2D> SdlSvgImage::Rasterize(int width, int height) const {
  RasterCache* cache = RasterCache::Current();
  RasterCache::Key key;
  if (cache) {
    if (!_contentHash) _contentHash = RasterCache::Hash(_svg.data(), _svg.size());
    key = {*_contentHash, width, height};
    if (auto tex = cache->Load(key, &SdlImageLibrary::Accepts)) {
      tex->name = _name;
      return tex;
    }
  }
  const SdlImageLibrary* lib = SdlImageLibrary::Get();
  SDL_RWops* rw = lib ? SDL_RWFromConstMem(_svg.data(), static_cast<int>(_svg.size())) : nullptr;
  SDL_Surface* s = rw ? lib->loadSizedSvgRw(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!s) {
    Debug::LogError(fmt::format("Sprite {}: could not rasterise at {}x{}", _name, width, height));
    return nullptr;
  }
  auto tex = SdlSurfaces::ToTexture(s);
  SDL_FreeSurface(s);
  if (tex) tex->name = _name;
  if (tex && cache && !lib->identity.empty()) cache->Store(key, lib->identity, *tex);
  return tex;
}

}  // namespace Engine
