#pragma once

#include <optional>
#include <string_view>

#include "Core/Vector2.h"

namespace Engine {

// The size an SVG document gives itself, read from the attributes of its root
// element alone (width, height, and viewBox for what they leave open), without
// parsing or drawing the picture. The answer is what the rasteriser makes of
// the same attributes: pixels, rounded up to whole ones.
//
// It answers only what it can answer exactly: lengths in px or without a
// unit, and a viewBox of four plain numbers. Anything else (percentages,
// physical units, entities, a root that is not <svg>, a size the root does
// not give at all, which the rasteriser guesses from the drawing) is empty,
// and the caller asks the rasteriser itself.
class SvgSize {
 public:
  static std::optional<Vector2> Read(std::string_view svg);
};

}  // namespace Engine
