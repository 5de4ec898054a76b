#include "Sdl/TtfTextRasterizer.h"

#include <algorithm>

#include "Render/Texture2D.h"
#include "Sdl/SdlSurfaces.h"
#include "Sdl/TtfLibrary.h"

namespace Engine {

TextRasterizer::Image TtfTextRasterizer::Rasterize(std::string_view font, int size, std::string_view text, int style) {
  if (text.empty() || size <= 0) return {};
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
    return it->second.image;
  }
  std::shared_ptr<Texture2D> pixels;
  if (TTF_Font* f = _fonts.Get(std::string(font), size, style)) {
    std::string s(text);
    if (SDL_Surface* surface = _fonts.library()->renderUtf8Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255})) {
      pixels = SdlSurfaces::ToTexture(surface);
      SDL_FreeSurface(surface);
      ++_rasterCount;
    }
  }
  // Failures are cached too (as empty), so they are not retried every frame.
  Entry& e = _cache[_key];
  e.lastFrame = _frame;
  if (pixels) e.image = Place(e, *pixels);
  if (e.page < 0 && pixels) {
    e.own = pixels;
    e.own->name = "Text";
    e.image = {e.own.get(), Rect(0, 0, 1, 1), pixels->width(), pixels->height()};
  }
  return e.image;
}

int TtfTextRasterizer::PageWithRoom(int w, int h) {
  auto fits = [&](const Page& p) {
    bool fitsRow = p.x + w + PADDING <= PAGE_SIZE && p.y + h + PADDING <= PAGE_SIZE;
    bool fitsNewRow = w + 2 * PADDING <= PAGE_SIZE && p.y + p.rowHeight + PADDING + h + PADDING <= PAGE_SIZE;
    return fitsRow || fitsNewRow;
  };
  // The page being filled first: runs rasterised together (one canvas's
  // labels) stay on one texture and batch together.
  if (!_pages.empty() && fits(_pages[_current])) return _current;
  for (size_t i = 0; i < _pages.size(); ++i)
    if (_pages[i].live == 0) {  // every run on it is gone: start it over
      _pages[i] = Page{_pages[i].texture};
      return _current = static_cast<int>(i);
    }
  return -1;
}

TextRasterizer::Image TtfTextRasterizer::Place(Entry& e, const Texture2D& pixels) {
  int w = pixels.width(), h = pixels.height();
  if (w + 2 * PADDING > PAGE_SIZE || h + 2 * PADDING > PAGE_SIZE) return {};
  int index = PageWithRoom(w, h);
  if (index < 0 && _pages.size() >= MAX_PAGES) {
    // Full: this run gets its own texture, and the pages start over once
    // this frame is presented (its draw list still points into them).
    _overflowed = true;
    return {};
  }
  if (index < 0) {
    Page page;
    page.texture = std::make_shared<Texture2D>(PAGE_SIZE, PAGE_SIZE);
    page.texture->name = "TextPage";
    // Only the back ends read a page: the window frees its pixels once it
    // holds them, and later runs reach it as rectangles of their own.
    page.texture->readable = false;
    page.texture->writtenAfterUpload = true;
    _pages.push_back(page);
    index = _current = static_cast<int>(_pages.size()) - 1;
  }
  Page& p = _pages[index];
  if (p.x + w + PADDING > PAGE_SIZE) {  // next row
    p.y += p.rowHeight + PADDING;
    p.x = PADDING;
    p.rowHeight = 0;
  }
  // The run and its padding go as one rectangle, so once the window holds
  // the page only they are sent. Clear the padding too: the page may hold
  // an earlier run's pixels there.
  const auto& src = pixels.raw();
  const int x0 = std::max(p.x - PADDING, 0), y0 = std::max(p.y - PADDING, 0);
  const int x1 = std::min(p.x + w + PADDING, PAGE_SIZE), y1 = std::min(p.y + h + PADDING, PAGE_SIZE);
  _rect.assign(static_cast<size_t>(x1 - x0) * (y1 - y0), Color32{});
  for (int y = 0; y < h; ++y)
    std::copy_n(src.begin() + static_cast<ptrdiff_t>(y) * w, w,
                _rect.begin() + static_cast<ptrdiff_t>(p.y + y - y0) * (x1 - x0) + (p.x - x0));
  p.texture->WriteRect(x0, y0, x1 - x0, y1 - y0, _rect.data());
  const float size = static_cast<float>(PAGE_SIZE);
  Image image{p.texture.get(), Rect(p.x / size, 1 - (p.y + h) / size, w / size, h / size), w, h};
  e.page = index;
  ++p.live;
  p.x += w + PADDING;
  p.rowHeight = std::max(p.rowHeight, h);
  return image;
}

void TtfTextRasterizer::Clear() {
  _cache.clear();
  for (auto& p : _pages) p = Page{p.texture};
  _current = 0;
}

void TtfTextRasterizer::EndFrame() {
  ++_frame;
  if (_overflowed) {
    _overflowed = false;
    Clear();
    return;
  }
  if (_frame % 30 != 0) return;
  std::erase_if(_cache, [this](const auto& kv) {
    if (_frame - kv.second.lastFrame <= EXPIRY_FRAMES) return false;
    if (kv.second.page >= 0) --_pages[kv.second.page].live;
    return true;
  });
}

}  // namespace Engine
