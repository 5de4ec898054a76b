#pragma once

#include <cstdint>

#include "Core/ReflectEnum.h"

namespace Engine {

// How freely a shake picks its next direction. Full turns each swing by up to
// the randomness angle and varies its reach; Harmonic swings back and forth
// with half the angle and an even reach, which reads calmer.
enum class ShakeRandomnessMode : uint8_t { Full, Harmonic };

template <>
struct ReflectEnum<ShakeRandomnessMode> {
  static constexpr std::pair<ShakeRandomnessMode, std::string_view> names[] = {
      {ShakeRandomnessMode::Full, "Full"}, {ShakeRandomnessMode::Harmonic, "Harmonic"}};
};

}  // namespace Engine
