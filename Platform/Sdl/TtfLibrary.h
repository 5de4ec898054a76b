#pragma once

#include <SDL_ttf.h>

namespace Engine {

// SDL_ttf's functions, looked up when text is first drawn or measured: the
// library brings FreeType, HarfBuzz and GLib, which a run that draws no
// text (a headless run without a screenshot) never needs.
struct TtfLibrary {
  static constexpr const char* SONAME = "libSDL2_ttf-2.0.so.0";

  decltype(&TTF_Init) init = nullptr;
  decltype(&TTF_Quit) quit = nullptr;
  decltype(&TTF_OpenFont) openFont = nullptr;
  decltype(&TTF_CloseFont) closeFont = nullptr;
  decltype(&TTF_SetFontStyle) setFontStyle = nullptr;
  decltype(&TTF_SetFontSize) setFontSize = nullptr;
  decltype(&TTF_FontLineSkip) fontLineSkip = nullptr;
  decltype(&TTF_FontAscent) fontAscent = nullptr;
  decltype(&TTF_FontFaceStyleName) fontFaceStyleName = nullptr;
  decltype(&TTF_SizeUTF8) sizeUtf8 = nullptr;
  decltype(&TTF_RenderUTF8_Blended) renderUtf8Blended = nullptr;

  // The library, loaded on the first call; null (said once in the log) when
  // it is missing or lacks a function.
  static const TtfLibrary* Get();
};

}  // namespace Engine
