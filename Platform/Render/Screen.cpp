/*
 * Holds the process's one drawing size and density behind static accessors. SetResolution raises
 * the version only when the size really changes; a change of density leaves it alone.
 */
#include "Render/Screen.h"

#include <algorithm>

namespace Engine {

namespace {
// The screen is one per process, like the display it stands for.
struct ScreenState {
  int width = Screen::DEFAULT_WIDTH;
  int height = Screen::DEFAULT_HEIGHT;
  float dpi = Screen::DEFAULT_DPI;
  uint64_t version = 1;
};
// Built on first use, so static initialisers elsewhere can already call it.
ScreenState& TheScreen() {
  static ScreenState state;
  return state;
}
}  // namespace

int Screen::width() { return TheScreen().width; }
int Screen::height() { return TheScreen().height; }
float Screen::dpi() { return TheScreen().dpi; }
float Screen::aspect() {
  const auto& s = TheScreen();
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}
uint64_t Screen::version() { return TheScreen().version; }

void Screen::SetResolution(int width, int height) {
  auto& s = TheScreen();
  // Clamped before the comparison, so asking for 0 by 0 twice raises the version at most once.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == s.width && height == s.height) return;
  s.width = width;
  s.height = height;
  ++s.version;
}

void Screen::SetDpi(float dpi) { TheScreen().dpi = dpi > 0 ? dpi : DEFAULT_DPI; }

// The version is not set back, so caches notice this change of size too.
void Screen::Reset() {
  auto& s = TheScreen();
  SetResolution(DEFAULT_WIDTH, DEFAULT_HEIGHT);
  s.dpi = DEFAULT_DPI;
}

}  // namespace Engine
