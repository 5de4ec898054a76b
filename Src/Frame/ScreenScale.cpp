/*
 * Divides the current screen size by the reference, so a width of 624 gives 0.5.
 */
#include "Frame/ScreenScale.h"

#include "Render/Screen.h"

namespace InkDojo {

float ScreenScale::Width() { return static_cast<float>(Engine::Screen::width()) / REFERENCE_WIDTH; }
float ScreenScale::Height() { return static_cast<float>(Engine::Screen::height()) / REFERENCE_HEIGHT; }

}  // namespace InkDojo
