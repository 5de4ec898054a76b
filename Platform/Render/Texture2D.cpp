/*
 * Keeps a picture as 8-bit pixels, top row first, while the per-pixel calls count y from the
 * bottom and Index does the flip. The pixels are owned in _pixels, borrowed through _borrowed, or
 * released, with both empty. Pixel reads and writes here call TakeIn first, so borrowed pixels are
 * copied in before use. Only WriteRect calls Apply itself; after the other writers the caller
 * must, or the version does not show the change.
 */
#include "Render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "App/Debug.h"

namespace Engine {

namespace {
// Rounds half up; the same as lround for these non-negative values, without the libm call.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Color32 Color32::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color Color32::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Texture2D::Texture2D(int width, int height)
    : Object("Texture2D"), _width(std::max(width, 1)), _height(std::max(height, 1)) {
  _pixels.resize(static_cast<size_t>(_width) * _height);
}

// Leaves _pixels empty, which counts as released until Borrowing sets _borrowed.
Texture2D::Texture2D(int width, int height, Unfilled)
    : Object("Texture2D"), _width(std::max(width, 1)), _height(std::max(height, 1)) {}

std::shared_ptr<Texture2D> Texture2D::Borrowing(int width, int height, std::shared_ptr<const Color32> pixels) {
  if (!pixels) return std::make_shared<Texture2D>(width, height);
  std::shared_ptr<Texture2D> t(new Texture2D(width, height, Unfilled{}));
  t->_borrowed = std::move(pixels);
  return t;
}

void Texture2D::CopyBorrowed() const {
  const size_t count = static_cast<size_t>(_width) * _height;
  // Copy before the reset: _borrowed may be the last thing keeping the source memory alive.
  _pixels.assign(_borrowed.get(), _borrowed.get() + count);
  _borrowed.reset();
}

int Texture2D::Wrap(int i, int size) const {
  if (wrapMode == TextureWrapMode::Repeat) {
    // % keeps the sign of i, so with size 4, -1 gives -1 and is moved to 3.
    int m = i % size;
    return m < 0 ? m + size : m;
  }
  return std::clamp(i, 0, size - 1);
}

void Texture2D::ReleasePixels() {
  if (readable) return;
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<Color32>().swap(_pixels);
  _borrowed.reset();
  _patches.clear();
  _patchedFrom = _version;
}

void Texture2D::WriteRect(int x, int y, int width, int height, const Color32* pixels) {
  // Compared by subtraction, since x + width could overflow an int.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || width > _width - x || height > _height - y) {
    Debug::LogError(fmt::format("Texture2D.WriteRect: {}x{} pixels at ({}, {}) do not fit a {}x{} texture", width,
                                height, x, y, _width, _height),
                    this);
    return;
  }
  TakeIn();
  // The version still rises below, while patchedFrom stays at the picture the patches build on.
  if (pixelsReleased()) {
    Patch& patch = _patches.emplace_back();
    patch = Patch{x, y, width, height, std::vector<Color32>(pixels, pixels + static_cast<size_t>(width) * height)};
  } else {
    for (int row = 0; row < height; ++row)
      std::copy_n(pixels + static_cast<size_t>(row) * width, width,
                  _pixels.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y + row) * _width + x));
  }
  Apply();
}

void Texture2D::PatchesSent() {
  _patches.clear();
  _patchedFrom = _version;
}

Color Texture2D::GetPixel(int x, int y) const {
  TakeIn();
  if (_pixels.empty()) return Color(0, 0, 0, 0);  // released: clear
  return _pixels[Index(Wrap(x, _width), Wrap(y, _height))].ToColor();
}

void Texture2D::SetPixel(int x, int y, Color c) {
  TakeIn();
  if (x < 0 || y < 0 || x >= _width || y >= _height || _pixels.empty()) return;
  _pixels[Index(x, y)] = Color32::From(c);
}

std::vector<Color> Texture2D::GetPixels() const {
  TakeIn();
  std::vector<Color> out;
  if (_pixels.empty()) return out;
  out.reserve(_pixels.size());
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) out.push_back(_pixels[Index(x, y)].ToColor());
  return out;
}

void Texture2D::SetPixels(const std::vector<Color>& pixels) {
  TakeIn();
  // Released pixels have size 0, so any non-empty vector is refused here.
  if (pixels.size() != _pixels.size()) {
    Debug::LogError(
        fmt::format("Texture2D.SetPixels: {} pixels given for a {}x{} texture", pixels.size(), _width, _height), this);
    return;
  }
  size_t i = 0;
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) _pixels[Index(x, y)] = Color32::From(pixels[i++]);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  // Pixel centres sit at (i + 0.5) / size, so u = 0.5 / width reads pixel 0
  // exactly and u = 0 on a clamped texture reads the edge pixel.
  float fx = u * static_cast<float>(_width) - 0.5f;
  float fy = v * static_cast<float>(_height) - 0.5f;
  // floor, not a cast, because fx can be negative. With width 4 and u = 0, fx is -0.5, x0 is -1
  // and tx is 0.5; when clamped, both samples read pixel 0.
  float x0f = std::floor(fx), y0f = std::floor(fy);
  float tx = fx - x0f, ty = fy - y0f;
  int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
  Color c00 = GetPixel(x0, y0), c10 = GetPixel(x0 + 1, y0);
  Color c01 = GetPixel(x0, y0 + 1), c11 = GetPixel(x0 + 1, y0 + 1);
  return Color::Lerp(Color::Lerp(c00, c10, tx), Color::Lerp(c01, c11, tx), ty);
}

void Texture2D::Fill(Color c) {
  TakeIn();
  std::fill(_pixels.begin(), _pixels.end(), Color32::From(c));
}

}  // namespace Engine
