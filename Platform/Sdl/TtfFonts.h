#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Engine {

struct TtfLibrary;

// Open TrueType fonts by (name, pixel size). A name is a resource path under
// FONT_FOLDER of the resource root ("Brush" is Fonts/Brush.ttf), checked as
// every resource path is; a plain file name may also come from the system's
// font folders. A name that would leave those folders is refused with one
// error line. A font that is missing or refused falls back to DEFAULT_FONT;
// when that is missing too, one error line is logged and lookups return
// nullptr, so text just does not show. Owns the SDL_ttf library
// initialisation; without the library (logged once) every lookup is nullptr.
class TtfFonts {
 public:
  static constexpr const char* DEFAULT_FONT = "DejaVuSans";
  static constexpr const char* FONT_FOLDER = "Fonts";

  TtfFonts();
  ~TtfFonts();
  TtfFonts(const TtfFonts&) = delete;
  TtfFonts& operator=(const TtfFonts&) = delete;

  // The system's folders, searched in order after the resource folder.
  std::vector<std::string> searchPaths;

  // bold/italic pick the font's bold or oblique file when there is one and
  // set a synthetic style otherwise.
  TTF_Font* Get(const std::string& name, int size, int style);
  bool ok() const { return _initialised; }
  // The loaded library; null unless ok().
  const TtfLibrary* library() const { return _initialised ? _ttf : nullptr; }

 private:
  std::string FindFile(const std::string& name, int style, bool& exactStyle) const;

  const TtfLibrary* _ttf = nullptr;
  bool _initialised = false;
  std::map<std::tuple<std::string, int, int>, TTF_Font*> _fonts;
  std::map<std::string, bool> _reportedMissing;
};

}  // namespace Engine
