#include "Tween/Ease.h"

namespace Engine {

std::string_view EaseName(Ease ease) {
  static constexpr std::string_view NAMES[] = {
      "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
      "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
      "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",     "OutBack",
      "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};
  auto i = static_cast<size_t>(ease);
  return i < std::size(NAMES) ? NAMES[i] : std::string_view("Unknown");
}

}  // namespace Engine
