#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Color.h"
#include "Core/Object.h"
#include "Core/ReflectEnum.h"

namespace Engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

template <>
struct ReflectEnum<FilterMode> {
  static constexpr std::pair<FilterMode, std::string_view> names[] = {{FilterMode::Point, "Point"},
                                                                      {FilterMode::Bilinear, "Bilinear"}};
};
template <>
struct ReflectEnum<TextureWrapMode> {
  static constexpr std::pair<TextureWrapMode, std::string_view> names[] = {{TextureWrapMode::Clamp, "Clamp"},
                                                                           {TextureWrapMode::Repeat, "Repeat"}};
};

// One RGBA pixel, 8 bits a channel, in memory order r, g, b, a.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
  static Color32 From(Color c);
  Color ToColor() const;
};

// A picture in memory that can be read and written pixel by pixel and is
// uploaded to the back end on Apply. Pixel (0, 0) is the bottom-left corner,
// as for screen points; the rows are kept top row first, the order image
// files and the back ends use, so loading and uploading copy without flips.
// Shared by the sprites and widgets that show it.
class Texture2D final : public Object {
 public:
  Texture2D(int width, int height);
  // A texture whose pixels stay where they are (a file mapped into memory,
  // which `pixels` keeps alive): width * height pixels, top row first. The
  // back ends upload straight from there; the first read or write here
  // copies them in.
  static std::shared_ptr<Texture2D> Borrowing(int width, int height, std::shared_ptr<const Color32> pixels);

  int width() const { return _width; }
  int height() const { return _height; }

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;
  // False for a texture only the back ends read (a sprite's raster): the
  // first back end that uploads it frees the pixels here, since the driver
  // holds its own copy. A window's full-screen art is megabytes a picture.
  bool readable = true;
  // For a texture that is not readable but is still written after its
  // upload (through WriteRect, as a page of text runs is): a back end keeps
  // the whole picture instead of only its visible part.
  bool writtenAfterUpload = false;

  // Out-of-range coordinates follow wrapMode.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Bottom row first, left to right; SetPixels ignores a vector of the wrong
  // size (and logs it).
  std::vector<Color> GetPixels() const;
  void SetPixels(const std::vector<Color>& pixels);
  // u, v in 0..1 across the texture (v up); blends the four nearest pixel
  // centres, wrapping or clamping by wrapMode.
  Color GetPixelBilinear(float u, float v) const;
  void Fill(Color c);

  // Marks the pixels as changed; the back end uploads them before the next
  // draw that uses this texture.
  void Apply() { ++_version; }
  // Bumped by every Apply; back ends compare it with what they uploaded.
  uint64_t version() const { return _version; }

  // Raw rows, top row first, width * height pixels; empty once released.
  const std::vector<Color32>& raw() const {
    TakeIn();
    return _pixels;
  }
  std::vector<Color32>& raw() {
    TakeIn();
    return _pixels;
  }
  // What a back end uploads (raw rows, borrowed or not, copied nowhere);
  // null once released.
  const Color32* uploadData() const {
    if (_borrowed) return _borrowed.get();
    return _pixels.empty() ? nullptr : _pixels.data();
  }

  // Frees the pixels of a texture that is not readable (back ends, after
  // uploading it). Afterwards reads give clear pixels and writes do nothing,
  // but for WriteRect's.
  void ReleasePixels();
  bool pixelsReleased() const { return _pixels.empty() && !_borrowed; }

  // Writes width * height pixels (rows top first) into the rectangle whose
  // top-left pixel is (x, y) counted from the top-left, and Applies. Once
  // the pixels are freed, the rectangle is kept as a patch instead, until
  // the back end that freed them (which holds the picture) has sent it: a
  // page that gains a run costs the run's pixels, not a copy of the page.
  // A rectangle not inside the texture is logged and skipped.
  void WriteRect(int x, int y, int width, int height, const Color32* pixels);
  struct Patch {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<Color32> pixels;
  };
  // Written since the pixels were freed, oldest first; they apply on top of
  // the picture as it was at version patchedFrom().
  const std::vector<Patch>& patches() const { return _patches; }
  uint64_t patchedFrom() const { return _patchedFrom; }
  // The back end holding the picture has sent the patches.
  void PatchesSent();

 private:
  struct Unfilled {};
  Texture2D(int width, int height, Unfilled);
  // Borrowed pixels become the texture's own before anything here reads or
  // writes them.
  void TakeIn() const {
    if (_borrowed) CopyBorrowed();
  }
  void CopyBorrowed() const;

  int Wrap(int i, int size) const;
  size_t Index(int x, int y) const { return static_cast<size_t>(_height - 1 - y) * _width + x; }

  int _width;
  int _height;
  uint64_t _version = 1;
  uint64_t _patchedFrom = 0;
  std::vector<Patch> _patches;
  mutable std::vector<Color32> _pixels;
  mutable std::shared_ptr<const Color32> _borrowed;
};

}  // namespace Engine
