#pragma once

#include <SDL_image.h>

namespace Engine {

// SDL_image's functions, looked up when a picture is first decoded,
// rasterised or saved: the library brings the PNG, JPEG, TIFF, WebP and
// AVIF codecs, which a headless run that reads SVG sizes from their
// attributes and takes no screenshot never needs.
struct SdlImageLibrary {
  static constexpr const char* SONAME = "libSDL2_image-2.0.so.0";

  decltype(&IMG_Load) load = nullptr;
  decltype(&IMG_isSVG) isSvg = nullptr;
  decltype(&IMG_LoadSVG_RW) loadSvgRw = nullptr;
  decltype(&IMG_LoadSizedSVG_RW) loadSizedSvgRw = nullptr;
  decltype(&IMG_SavePNG) savePng = nullptr;

  // The library, loaded on the first call; null (said once in the log) when
  // it is missing or lacks a function.
  static const SdlImageLibrary* Get();
};

}  // namespace Engine
