#pragma once

#include <SDL_image.h>

#include <string>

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

  // The library file and version that rasterise, for pictures kept across
  // runs: "SDL_image 2.6.3", then the file's path, size and modification
  // time (nanoseconds), one a line.
  std::string identity;

  // The library, loaded on the first call; null (said once in the log) when
  // it is missing or lacks a function.
  static const SdlImageLibrary* Get();
  // The library if a call has loaded it already; never loads it.
  static const SdlImageLibrary* Loaded();
  // Whether pictures made by the library named `identity` are what this
  // process would make: the loaded library's own identity, or before it is
  // loaded the same file (size and time) still at the path named, so a warm
  // start needs no library to tell.
  static bool Accepts(const std::string& identity);
  // Whether the file `identity` names still has the size and time it names.
  static bool SameFile(const std::string& identity);
};

}  // namespace Engine
