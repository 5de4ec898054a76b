/*
 * Finds, opens and caches SDL_ttf faces by font name and style. Get is the way in: on a first
 * request Open picks a file through FindFile, falling back to the default font, and the result is
 * kept until the destructor. A face is resized in place when another size is asked for, so a
 * returned pointer is good for its size only until the next Get for that name and style.
 */
#include "Sdl/TtfFonts.h"

#include "Sdl/TtfLibrary.h"

#include <filesystem>

#include "App/Debug.h"
#include "Render/TextRasterizer.h"
#include "Resources/FontFile.h"
#include "Resources/Resources.h"

namespace Engine {

TtfFonts::TtfFonts() {
  searchPaths = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/truetype",
                 "/usr/local/share/fonts"};
  // The loader records just the path; the face itself is opened later, at the size needed.
  Resources::RegisterLoader<FontFile>("Font", {".ttf"}, [](const AssetSource& src) {
    auto font = std::make_shared<FontFile>();
    font->fullPath = src.fullPath;
    return font;
  });
  _ttf = TtfLibrary::Get();
  if (!_ttf) return;
  _initialised = _ttf->init() == 0;
  if (!_initialised) Debug::LogError(fmt::format("Text: SDL_ttf did not start: {}", TTF_GetError()));
}

TtfFonts::~TtfFonts() {
  // Faces must close before SDL_ttf quits. Without the library Get opens nothing, so no null _ttf
  // is used here.
  for (auto& [key, face] : _fonts)
    if (face.font) _ttf->closeFont(face.font);
  if (_initialised) _ttf->quit();
}

std::string TtfFonts::FindFile(const std::string& name, int style, bool& exactStyle) const {
  std::vector<std::string> candidates;
  bool bold = style & TextRasterizer::BOLD, italic = style & TextRasterizer::ITALIC;
  if (bold && italic)
    candidates.push_back(name + "-BoldOblique");
  else if (bold)
    candidates.push_back(name + "-Bold");
  else if (italic)
    candidates.push_back(name + "-Oblique");
  candidates.push_back(name);
  // Only a plain file name may come from outside the resource root.
  const bool plainName = name.find('/') == std::string::npos;
  for (size_t i = 0; i < candidates.size(); ++i) {
    // True when the file itself has the style asked for. Bold gives the candidates "X-Bold" and
    // "X": the first is exact, the second is not and must be emboldened. With style 0 the single
    // candidate is exact.
    exactStyle = i + 1 < candidates.size() || style == 0;
    if (auto font = Resources::TryLoad<FontFile>(std::string(FONT_FOLDER) + "/" + candidates[i])) return font->fullPath;
    if (!plainName) continue;
    // Each candidate is sought everywhere before the next, so a bold file in a system folder wins
    // over a plain one in the resource root.
    for (const auto& dir : searchPaths) {
      std::filesystem::path p = std::filesystem::path(dir) / (candidates[i] + ".ttf");
      std::error_code ec;
      if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
  }
  return {};
}

TTF_Font* TtfFonts::Get(const std::string& name, int size, int style) {
  if (!_initialised || size <= 0) return nullptr;
  if (name.empty()) return Get(DEFAULT_FONT, size, style);
  auto key = std::make_pair(name, style);
  auto it = _fonts.find(key);
  // A face that failed to open is cached as null too, so the search and its log lines are not
  // repeated on every call.
  if (it == _fonts.end()) it = _fonts.emplace(key, Open(name, size, style)).first;
  Face& face = it->second;
  if (!face.font || face.size == size) return face.font;
  if (_ttf->setFontSize(face.font, size) != 0) {
    Debug::LogError(fmt::format("Text: could not set {} to {} px: {}", name, size, TTF_GetError()));
    // face.size is left as it was, so the next call for this size tries again.
    return nullptr;
  }
  face.size = size;
  return face.font;
}

TtfFonts::Face TtfFonts::Open(const std::string& name, int size, int style) {
  bool exactStyle = false;
  const bool safe = Resources::IsSafePath(name);
  std::string file = safe ? FindFile(name, style, exactStyle) : std::string();
  if (file.empty() && name != DEFAULT_FONT) {
    // Open runs once per style, so the flag is kept by name: bold and plain requests for one
    // missing font give one message.
    if (!_reportedMissing[name]) {
      if (safe)
        Debug::LogWarning(fmt::format("Text: font {} not found, using {}", name, DEFAULT_FONT));
      else
        Debug::LogError(
            fmt::format("Text: font name '{}' refused: fonts are named by a path inside {} of the "
                        "resource root; using {}",
                        name, FONT_FOLDER, DEFAULT_FONT));
    }
    _reportedMissing[name] = true;
    // Get stores this default face under the name first asked for, so later requests find it
    // without another search.
    file = FindFile(DEFAULT_FONT, style, exactStyle);
  }
  Face face;
  TTF_Font*& font = face.font;
  face.size = size;
  if (file.empty()) {
    if (!_reportedMissing[DEFAULT_FONT]) {
      std::string where = fmt::format("{} of the resource root", FONT_FOLDER);
      for (const auto& d : searchPaths) where += ", " + d;
      Debug::LogError(fmt::format("Text: no font file for {} in {}; text is not drawn", name, where));
    }
    _reportedMissing[DEFAULT_FONT] = true;
  } else {
    font = _ttf->openFont(file.c_str(), size);
    if (!font) {
      Debug::LogError(fmt::format("Text: could not open {}: {}", file, TTF_GetError()));
    } else if (!exactStyle) {
      // SDL_ttf imitates the style on the plain file. A file that already has it skips this, or it
      // would be thickened or slanted twice.
      _ttf->setFontStyle(font, ((style & TextRasterizer::BOLD) ? TTF_STYLE_BOLD : 0) |
                                   ((style & TextRasterizer::ITALIC) ? TTF_STYLE_ITALIC : 0));
    }
  }
  return face;
}

}  // namespace Engine
