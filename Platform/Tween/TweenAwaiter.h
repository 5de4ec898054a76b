#pragma once

#include <cstdint>

#include "Time/Routine.h"

namespace Engine {

// co_await on a TweenHandle inside a routine: the routine resumes in the
// routine step of the frame in which the tween ended, after the tween's
// completion callbacks (a tween ends in the tween step, which comes first).
// It yields true when the tween completed, by its clock, Complete or
// Kill(true), and false when it was killed or its target was destroyed (such
// a tween never completes; waiting on, it would hang the routine). A handle
// that names no running tween (finished, killed, empty) resumes at the next
// routine step and yields false; an endless tween resumes only once killed.
// An end that comes after the frame's routine step (in LateUpdate, say)
// resumes in the next frame's. A routine stopped while it waits never resumes.
//
//   bool landed = co_await Tweens::Move(transform, target, 0.5f);
struct TweenAwaiter {
  uint64_t id = 0;
  bool completed = false;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  bool await_resume() const noexcept { return completed; }
};

}  // namespace Engine
