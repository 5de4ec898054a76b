#pragma once

#include <cstdint>
#include <functional>

#include "Core/Color.h"
#include "Core/Vector3.h"
#include "Tween/Ease.h"
#include "Tween/LoopType.h"
#include "Tween/TweenAwaiter.h"

namespace Engine {

// A weak handle to one tween of the running engine, returned by the Tweens
// functions for chaining:
//
//   Tweens::Move(transform, end, 0.5f).SetEase(Ease::InCubic).OnComplete(fn);
//
// Once the tween has finished or was killed the handle does nothing and
// IsActive() is false. It never keeps a tween (or its target) alive. Set the
// options in the frame the tween is created; From applies its start value at
// once.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(uint64_t id) : _id(id) {}

  TweenHandle SetEase(Ease ease) const;
  // Seconds on the tween's clock before it starts; its start value is read then.
  TweenHandle SetDelay(float seconds) const;
  // `loops` runs (−1: endless, 0 counts as 1); Yoyo runs every other one back.
  TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // Starts from the end value given to the tween and runs to the current one.
  TweenHandle From() const;
  // Starts from `value` (every animated component for a float) and runs to
  // the end value given to the tween.
  TweenHandle From(float value) const;
  TweenHandle From(Vector3 value) const;
  TweenHandle From(Color value) const;
  // The end value is an offset from the start value.
  TweenHandle SetRelative(bool relative = true) const;
  // Real time (not scaled, runs at time scale 0) or game time (the default).
  TweenHandle SetUpdate(bool realTime) const;
  // Runs when the tween completes (not when it is killed); several run in
  // the order added.
  TweenHandle OnComplete(std::function<void()> fn) const;

  // Ends the tween where it is, or at its end with its callbacks (`complete`;
  // an endless tween is only killed).
  void Kill(bool complete = false) const;
  // Jumps to the end and runs the callbacks; does nothing for endless tweens.
  void Complete() const;
  bool IsActive() const;

  uint64_t id() const { return _id; }
  explicit operator bool() const { return IsActive(); }

  // In a routine: `bool completed = co_await handle;` (see TweenAwaiter).
  TweenAwaiter operator co_await() const { return TweenAwaiter{_id}; }

 private:
  uint64_t _id = 0;  // 0: no tween
};

}  // namespace Engine
