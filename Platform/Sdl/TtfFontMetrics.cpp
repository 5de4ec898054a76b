/*
 * Measures text by asking TtfFonts for a face and SDL_ttf for its sizes. When no face can be had,
 * the same question goes to FixedFontMetrics, so callers get an answer either way.
 */
#include "Sdl/TtfFontMetrics.h"

#include <string>

#include "Render/TextRasterizer.h"
#include "Sdl/TtfLibrary.h"
#include "UI/FixedFontMetrics.h"

namespace Engine {

TTF_Font* TtfFontMetrics::Font(std::string_view font, int size, int style) const {
  return _fonts.Get(font.empty() ? std::string(TtfFonts::DEFAULT_FONT) : std::string(font), size, style);
}

float TtfFontMetrics::Advance(std::string_view font, int size, bool bold, bool italic, std::string_view text) const {
  int style = (bold ? TextRasterizer::BOLD : 0) | (italic ? TextRasterizer::ITALIC : 0);
  TTF_Font* f = Font(font, size, style);
  if (!f) return FixedFontMetrics::Instance().Advance(font, size, bold, italic, text);
  // sizeUtf8 needs a terminated string, which a string_view does not promise, hence the copy. The
  // height it reports is unused.
  int w = 0, h = 0;
  std::string s(text);
  if (_fonts.library()->sizeUtf8(f, s.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

float TtfFontMetrics::LineHeight(std::string_view font, int size) const {
  // Measured on the plain face, so bold and italic text get the same line height.
  TTF_Font* f = Font(font, size, 0);
  return f ? static_cast<float>(_fonts.library()->fontLineSkip(f))
           : FixedFontMetrics::Instance().LineHeight(font, size);
}

float TtfFontMetrics::Ascent(std::string_view font, int size) const {
  TTF_Font* f = Font(font, size, 0);
  return f ? static_cast<float>(_fonts.library()->fontAscent(f)) : FixedFontMetrics::Instance().Ascent(font, size);
}

}  // namespace Engine
