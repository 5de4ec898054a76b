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
  // set a synthetic style otherwise. One font is opened per name and style
  // and set to each size as it is asked for: every size opened apart cost
  // FreeType and HarfBuzz some 200 kB, and the game's labels ask for about
  // forty sizes. So the font is at `size` until the next Get.
  TTF_Font* Get(const std::string& name, int size, int style);
  bool ok() const { return _initialised; }
  // The loaded library; null unless ok().
  const TtfLibrary* library() const { return _initialised ? _ttf : nullptr; }

 private:
  struct Face {
    TTF_Font* font = nullptr;  // null: missing or refused, said once
    int size = 0;              // what the font is set to now
  };
  std::string FindFile(const std::string& name, int style, bool& exactStyle) const;
  Face Open(const std::string& name, int size, int style);

  const TtfLibrary* _ttf = nullptr;
  bool _initialised = false;
  std::map<std::pair<std::string, int>, Face> _fonts;  // by name and style
  std::map<std::string, bool> _reportedMissing;
};

}  // namespace Engine
