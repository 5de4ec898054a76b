#pragma once

#include <string_view>

namespace Engine {

// How wide and high text is in a font, in pixels. Text layout asks through
// this interface: the render back end answers from the real font files, the
// fixed implementation answers without any (tests, the null back end).
// `font` is the Text's font name; empty means the engine's default font.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  // The advance of the UTF-8 `text` drawn at `size` pixels.
  virtual float Advance(std::string_view font, int size, bool bold, bool italic, std::string_view text) const = 0;
  // Baseline-to-baseline distance at line spacing 1.
  virtual float LineHeight(std::string_view font, int size) const = 0;
  // From the top of a line to its baseline.
  virtual float Ascent(std::string_view font, int size) const = 0;
};

}  // namespace Engine
