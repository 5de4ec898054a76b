#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Engine {

// Open TrueType fonts by (name, pixel size), found by file name in the font
// folders. A font that is missing falls back to DEFAULT_FONT; when that is
// missing too, one error line is logged and lookups return nullptr, so text
// just does not show. Owns the SDL_ttf library initialisation.
class TtfFonts {
 public:
  static constexpr const char* DEFAULT_FONT = "DejaVuSans";

  TtfFonts();
  ~TtfFonts();
  TtfFonts(const TtfFonts&) = delete;
  TtfFonts& operator=(const TtfFonts&) = delete;

  // Folders searched in order; the game's own Fonts folder and the system's
  // DejaVu folder by default.
  std::vector<std::string> searchPaths;

  // bold/italic pick the font's bold or oblique file when there is one and
  // set a synthetic style otherwise.
  TTF_Font* Get(const std::string& name, int size, int style);
  bool ok() const { return _initialised; }

 private:
  std::string FindFile(const std::string& name, int style, bool& exactStyle) const;

  bool _initialised = false;
  std::map<std::tuple<std::string, int, int>, TTF_Font*> _fonts;
  std::map<std::string, bool> _reportedMissing;
};

}  // namespace Engine
