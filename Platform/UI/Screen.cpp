#include "UI/Screen.h"

#include <algorithm>

namespace Engine {

namespace {
// The screen is one per process, like the window it describes.
struct ScreenState {
  int width = 1080;
  int height = 2340;
  uint64_t version = 1;
};
ScreenState& State() {
  static ScreenState state;
  return state;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
uint64_t Screen::version() { return State().version; }

void Screen::SetResolution(int width, int height) {
  ScreenState& s = State();
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (s.width == width && s.height == height) return;
  s.width = width;
  s.height = height;
  ++s.version;
}

}  // namespace Engine
