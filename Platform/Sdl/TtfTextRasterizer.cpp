#include "Sdl/TtfTextRasterizer.h"

#include <SDL_ttf.h>

#include "Render/Texture2D.h"
#include "Sdl/SdlSurfaces.h"

namespace Engine {

Texture2D* TtfTextRasterizer::Rasterize(std::string_view font, int size, std::string_view text, int style) {
  if (text.empty() || size <= 0) return nullptr;
  // One string key: font, size and style cannot contain the separator, and
  // the text comes last, so no two runs share a key.
  _key.assign(font);
  _key += '\x1f';
  _key += std::to_string(size);
  _key += '\x1f';
  _key += static_cast<char>('0' + style);
  _key += '\x1f';
  _key += text;
  if (auto it = _cache.find(_key); it != _cache.end()) {
    it->second.lastFrame = _frame;
    return it->second.texture.get();
  }
  std::shared_ptr<Texture2D> tex;
  if (TTF_Font* f = _fonts.Get(std::string(font), size, style)) {
    std::string s(text);
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255})) {
      tex = SdlSurfaces::ToTexture(surface);
      SDL_FreeSurface(surface);
      ++_rasterCount;
    }
  }
  // Failures are cached too (as empty), so they are not retried every frame.
  auto& e = _cache[_key];
  e.texture = tex;
  e.lastFrame = _frame;
  if (tex) tex->name = "Text";
  return tex.get();
}

void TtfTextRasterizer::EndFrame() {
  ++_frame;
  if (_frame % 30 != 0) return;
  std::erase_if(_cache, [this](const auto& kv) { return _frame - kv.second.lastFrame > EXPIRY_FRAMES; });
}

}  // namespace Engine
