#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Render/TextRasterizer.h"
#include "Render/Texture2D.h"
#include "Sdl/TtfFonts.h"

namespace Engine {

// Text runs rendered by SDL_ttf (anti-aliased), cached by (font, size, text,
// style) and packed into shared PAGE_SIZE pages in rows, so the labels of a
// canvas draw in one geometry call. A run wider or higher than a page gets a
// texture of its own. A run not drawn for EXPIRY_FRAMES frames is dropped; a
// page whose runs are all gone is cleared and filled again, so a counter that
// changes every frame does not pile up pixels.
class TtfTextRasterizer final : public TextRasterizer {
 public:
  static constexpr int EXPIRY_FRAMES = 120;
  static constexpr int PAGE_SIZE = 512;
  // With this many pages full, new runs get textures of their own until the
  // end of the frame, when everything is dropped and rasterised again.
  static constexpr size_t MAX_PAGES = 16;

  explicit TtfTextRasterizer(TtfFonts& fonts) : _fonts(fonts) {}

  Image Rasterize(std::string_view font, int size, std::string_view text, int style) override;
  void EndFrame() override;

  int rasterCount() const { return _rasterCount; }
  size_t cachedRuns() const { return _cache.size(); }
  size_t pageCount() const { return _pages.size(); }

 private:
  // One pixel of clear space around each run, so bilinear sampling at a
  // run's edge never picks up its neighbour.
  static constexpr int PADDING = 1;

  struct Page {
    std::shared_ptr<Texture2D> texture;
    int x = PADDING, y = PADDING, rowHeight = 0;
    int live = 0;  // cached runs on this page
  };
  struct Entry {
    int page = -1;  // -1: own texture
    std::shared_ptr<Texture2D> own;
    Image image;
    int64_t lastFrame = 0;
  };

  Image Place(Entry& e, const Texture2D& pixels);
  int PageWithRoom(int w, int h);
  void Clear();

  TtfFonts& _fonts;
  std::unordered_map<std::string, Entry> _cache;
  std::vector<Page> _pages;
  int _current = 0;            // the page new runs go to
  std::string _key;            // reused to build lookup keys without allocating
  std::vector<Color32> _rect;  // a run and its padding, as written into its page
  int64_t _frame = 0;
  int _rasterCount = 0;
  bool _overflowed = false;
};

}  // namespace Engine
