#pragma once

#include <cstdint>
#include <memory>

#include "Core/Object.h"
#include "Time/Clock.h"
#include "Tween/Ease.h"
#include "Tween/LoopType.h"
#include "Tween/TweenExtra.h"
#include "Tween/TweenKind.h"
#include "Tween/TweenValue.h"

namespace Engine {

// What a tween animates and how, beside its TweenTiming (which holds its
// clock, start, duration and whether it is dead).
struct TweenRecord {
  uint64_t id = 0;
  int64_t delayUs = 0;
  std::shared_ptr<ObjectSlot> target;  // empty for a tween without a target
  float* value = nullptr;              // FloatPointer only
  TweenValue from;
  TweenValue to;
  int32_t loops = 1;  // -1: endless
  TweenKind kind = TweenKind::Float;
  Ease ease = DEFAULT_EASE;
  LoopType loopType = LoopType::Restart;
  uint8_t axis = 0;       // PositionAxis, LocalPositionAxis
  bool started = false;   // start value taken
  bool fromSet = false;   // start value given (From), not read at start
  bool relative = false;  // `to` is an offset from the start value

  std::unique_ptr<TweenExtra> extra;

  TweenExtra& Extra() {
    if (!extra) extra = std::make_unique<TweenExtra>();
    return *extra;
  }
  bool Endless() const { return loops < 0; }
  // The target this tween belongs to, nullptr when it has none or it died.
  Object* TargetObject() const { return target ? target->target : nullptr; }
};

}  // namespace Engine
