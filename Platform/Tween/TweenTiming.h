#pragma once

#include <cstdint>

#include "Core/Object.h"
#include "Tween/Ease.h"

namespace Engine {

// The part of a tween that the frame's tween step reads for every tween,
// kept apart from its TweenRecord so that a frame of many running tweens
// streams through 48 bytes each. A plain float tween that has begun also
// carries its values here (the fast copy), and is written without touching
// its record at all.
struct TweenTiming {
  static constexpr uint8_t DEAD = 1;       // finished or killed; removed at the end of the step
  static constexpr uint8_t FAST = 2;       // from, to and ease below are current: write *value directly
  static constexpr uint8_t REAL_TIME = 4;  // on the unscaled clock

  int64_t startUs = 0;         // on its clock: when the first loop begins (creation + delay)
  int64_t durationUs = 0;      // of one loop
  ObjectSlot* slot = nullptr;  // the target's; the record's shared pointer keeps it allocated
  float* value = nullptr;      // FloatPointer
  float from = 0;
  float to = 0;
  float inverseDuration = 0;  // 1 / durationUs, for the fast path (a product instead of a division)
  Ease ease = DEFAULT_EASE;
  uint8_t flags = 0;

  bool Dead() const { return flags & DEAD; }
};

}  // namespace Engine
