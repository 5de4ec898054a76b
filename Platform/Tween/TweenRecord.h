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

// One running tween, as the manager stores it.
struct TweenRecord {
  uint64_t id = 0;
  int64_t startUs = 0;  // on its clock: when the first loop begins (creation + delay)
  int64_t delayUs = 0;
  int64_t durationUs = 0;              // of one loop
  std::shared_ptr<ObjectSlot> target;  // empty for a tween without a target
  float* value = nullptr;              // FloatPointer only
  TweenValue from;
  TweenValue to;
  int32_t loops = 1;  // -1: endless
  TweenKind kind = TweenKind::Float;
  Ease ease = DEFAULT_EASE;
  TimeKind time = TimeKind::Game;
  LoopType loopType = LoopType::Restart;
  uint8_t axis = 0;       // PositionAxis, LocalPositionAxis
  bool started = false;   // start value taken
  bool fromSet = false;   // start value given (From), not read at start
  bool relative = false;  // `to` is an offset from the start value
  bool dead = false;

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
