#pragma once

#include <cstdint>

namespace Engine {

// What a looping tween does at the end of each loop: start over from its
// start value, or run back to it (one loop there, the next one back).
enum class LoopType : uint8_t { Restart, Yoyo };

}  // namespace Engine
