#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "Render/TextRasterizer.h"
#include "Sdl/TtfFonts.h"

namespace Engine {

// Text runs rendered by SDL_ttf (anti-aliased), cached by (font, size, text,
// style). A run not drawn for EXPIRY_FRAMES frames is freed, so a counter
// that changes every frame does not pile up textures.
class TtfTextRasterizer final : public TextRasterizer {
 public:
  static constexpr int EXPIRY_FRAMES = 120;

  explicit TtfTextRasterizer(TtfFonts& fonts) : _fonts(fonts) {}

  Texture2D* Rasterize(std::string_view font, int size, std::string_view text, int style) override;
  void EndFrame() override;

  int rasterCount() const { return _rasterCount; }
  size_t cachedRuns() const { return _cache.size(); }

 private:
  struct Entry {
    std::shared_ptr<Texture2D> texture;
    int64_t lastFrame;
  };
  TtfFonts& _fonts;
  std::unordered_map<std::string, Entry> _cache;
  std::string _key;  // reused to build lookup keys without allocating
  int64_t _frame = 0;
  int _rasterCount = 0;
};

}  // namespace Engine
