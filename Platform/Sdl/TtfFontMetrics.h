#pragma once

#include "Sdl/TtfFonts.h"
#include "UI/FontMetrics.h"

namespace Engine {

// Text measured with the real font files, so layout and drawing agree to the
// pixel. Without a font every answer is the fixed stand-in's.
class TtfFontMetrics final : public FontMetrics {
 public:
  explicit TtfFontMetrics(TtfFonts& fonts) : _fonts(fonts) {}

  float Advance(std::string_view font, int size, bool bold, bool italic, std::string_view text) const override;
  float LineHeight(std::string_view font, int size) const override;
  float Ascent(std::string_view font, int size) const override;

 private:
  TTF_Font* Font(std::string_view font, int size, int style) const;
  TtfFonts& _fonts;
};

}  // namespace Engine
