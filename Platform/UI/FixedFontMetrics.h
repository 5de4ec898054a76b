#pragma once

#include "UI/FontMetrics.h"

namespace Engine {

// Every code point advances half the font size, a line is the font size
// high and its baseline lies at 0.8 of it: a font-free stand-in whose
// numbers tests can work out by hand.
class FixedFontMetrics final : public FontMetrics {
 public:
  static const FixedFontMetrics& Instance();

  float Advance(std::string_view font, int size, bool bold, bool italic, std::string_view text) const override;
  float LineHeight(std::string_view font, int size) const override;
  float Ascent(std::string_view font, int size) const override;
};

}  // namespace Engine
