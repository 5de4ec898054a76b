#pragma once

#include <cstdint>

#include "Core/ReflectEnum.h"

namespace Engine {

// What a looping tween does at the end of each loop: start over from its
// start value, or run back to it (one loop there, the next one back).
enum class LoopType : uint8_t { Restart, Yoyo };

template <>
struct ReflectEnum<LoopType> {
  static constexpr std::pair<LoopType, std::string_view> names[] = {{LoopType::Restart, "Restart"},
                                                                    {LoopType::Yoyo, "Yoyo"}};
};

}  // namespace Engine
