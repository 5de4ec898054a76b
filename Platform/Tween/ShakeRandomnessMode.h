#pragma once

#include <cstdint>

namespace Engine {

// How freely a shake picks its next direction. Full turns each swing by up to
// the randomness angle and varies its reach; Harmonic swings back and forth
// with half the angle and an even reach, which reads calmer.
enum class ShakeRandomnessMode : uint8_t { Full, Harmonic };

}  // namespace Engine
