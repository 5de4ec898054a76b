/*
 * Answers text measurements by arithmetic on the font size alone, ignoring font name and style.
 */
#include "UI/FixedFontMetrics.h"

#include "UI/Utf8.h"

namespace Engine {

const FixedFontMetrics& FixedFontMetrics::Instance() {
  static const FixedFontMetrics instance;
  return instance;
}

float FixedFontMetrics::Advance(std::string_view, int size, bool, bool, std::string_view text) const {
  // Counts code points, not bytes: three two-byte letters at size 20 advance 30.
  return static_cast<float>(Utf8::Count(text)) * static_cast<float>(size) * 0.5f;
}

float FixedFontMetrics::LineHeight(std::string_view, int size) const { return static_cast<float>(size); }

float FixedFontMetrics::Ascent(std::string_view, int size) const { return static_cast<float>(size) * 0.8f; }

}  // namespace Engine
