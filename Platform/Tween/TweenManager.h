#pragma once

#include "Time/Clock.h"

namespace Engine {

// Placeholder until the tween system lands: the frame calls Update in its
// tween step.
class TweenManager {
 public:
  void Update(const Clock& clock) { (void)clock; }
  void Clear() {}
};

}  // namespace Engine
