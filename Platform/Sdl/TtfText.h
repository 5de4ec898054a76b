#pragma once

#include "Sdl/TtfFontMetrics.h"
#include "Sdl/TtfFonts.h"
#include "Sdl/TtfTextRasterizer.h"

namespace Engine {

class SceneRenderer;

// Everything labels need from SDL_ttf, owned together: the open fonts, the
// cached text runs and the metrics the layout measures with.
class TtfText {
 public:
  TtfText() : rasterizer(fonts), metrics(fonts) {}
  TtfText(const TtfText&) = delete;
  TtfText& operator=(const TtfText&) = delete;

  // Makes `renderer` lay out and draw labels with these fonts.
  void Install(SceneRenderer& renderer);

  TtfFonts fonts;
  TtfTextRasterizer rasterizer;
  TtfFontMetrics metrics;
};

}  // namespace Engine
