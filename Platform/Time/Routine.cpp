/*
 * Connects a routine's co_await points to the scheduler that started it: each awaiter hands over
 * the suspended coroutine together with its shared state. An exception that escapes a routine ends
 * here as one log line and a stopped flag.
 */
#include "Time/Routine.h"

#include <exception>

#include "App/Debug.h"
#include "Core/Behaviour.h"
#include "Time/RoutineScheduler.h"

namespace Engine {

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown error";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Behaviour* owner = state ? state->owner.Get() : nullptr;
  Debug::LogError(fmt::format("Routine stopped by an error: {}", what), owner);
  // Only the flag is set, because the coroutine is still executing. RoutineScheduler::Resume
  // destroys the frame once control is back there.
  if (state) state->stopped = true;
}

void RoutineHandle::Stop() const {
  if (auto s = _state.lock(); s && s->scheduler) s->scheduler->Stop(s);
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& state = h.promise().state;
  if (!state || !state->scheduler) return;  // not started by a behaviour: stays suspended
  state->scheduler->ScheduleWait(state, h, durationUs, kind);
}

void NextFrameAwaiter::await_suspend(Routine::Handle h) {
  auto& state = h.promise().state;
  if (!state || !state->scheduler) return;
  state->scheduler->ScheduleNextFrame(state, h);
}

void UntilAwaiter::await_suspend(Routine::Handle h) {
  auto& state = h.promise().state;
  if (!state || !state->scheduler) return;
  state->scheduler->ScheduleUntil(state, h, std::move(condition));
}

}  // namespace Engine
