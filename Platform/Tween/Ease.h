#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// The standard easing curves. Each maps a progress in [0, 1] to an eased
// progress that is exactly 0 at 0 and exactly 1 at 1 (Back and Elastic leave
// that range in between), so a tween always lands on its end value.
enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The ease a tween gets when none is set.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

float Evaluate(Ease ease, float t);
std::string_view EaseName(Ease ease);

}  // namespace Engine
