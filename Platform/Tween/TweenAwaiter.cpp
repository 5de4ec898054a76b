#include "Tween/TweenAwaiter.h"

#include "App/EngineLoop.h"
#include "Time/RoutineScheduler.h"
#include "Tween/TweenManager.h"

namespace Engine {

void TweenAwaiter::await_suspend(Routine::Handle h) {
  std::shared_ptr<RoutineState> state = h.promise().state;
  if (!state || !state->scheduler) return;  // not started by a behaviour: stays suspended
  RoutineScheduler* scheduler = state->scheduler;
  const int64_t seq = scheduler->TakeSeq();
  std::coroutine_handle<> leaf = h;
  EngineLoop* engine = EngineLoop::Current();
  // The watcher outlives nothing it points at: while the routine has not
  // stopped, its frame (this awaiter) and its scheduler are alive.
  bool* out = &completed;
  auto wake = [scheduler, state, leaf, seq, out](bool done) {
    if (state->stopped || state->done) return;
    *out = done;
    scheduler->Wake(state, leaf, seq);
  };
  if (engine && engine->tweens().AddEndWatcher(id, wake)) return;
  scheduler->Wake(state, leaf, seq);
}

}  // namespace Engine
