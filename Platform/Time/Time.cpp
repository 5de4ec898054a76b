/*
 * Reads the current EngineLoop's clock and turns its microsecond counts into float seconds, with
 * fixed fallbacks when there is no loop.
 */
#include "Time/Time.h"

#include "App/EngineLoop.h"

namespace Engine {

namespace {
const Clock* CurrentClock() {
  EngineLoop* e = EngineLoop::Current();
  return e ? &e->clock : nullptr;
}
// A float's steps widen as time grows: from 16,384 s on, neighbouring values lie about 2 ms apart.
float Seconds(int64_t us) { return static_cast<float>(Clock::ToSeconds(us)); }
}  // namespace

float Time::deltaTime() { return CurrentClock() ? Seconds(CurrentClock()->deltaUs) : 0.0f; }
float Time::unscaledDeltaTime() { return CurrentClock() ? Seconds(CurrentClock()->unscaledDeltaUs) : 0.0f; }
float Time::time() { return CurrentClock() ? Seconds(CurrentClock()->timeUs) : 0.0f; }
float Time::unscaledTime() { return CurrentClock() ? Seconds(CurrentClock()->unscaledTimeUs) : 0.0f; }
float Time::realtimeSinceStartup() { return CurrentClock() ? Seconds(CurrentClock()->realtimeUs) : 0.0f; }
float Time::timeScale() { return CurrentClock() ? CurrentClock()->timeScale : 1.0f; }
int64_t Time::frameCount() { return CurrentClock() ? CurrentClock()->frameCount : 0; }

void Time::SetTimeScale(float scale) {
  // NaN fails the comparison too and becomes 0.
  if (EngineLoop* e = EngineLoop::Current()) e->clock.timeScale = scale > 0 ? scale : 0.0f;
}

int64_t Time::NowUs(TimeKind kind) {
  const Clock* c = CurrentClock();
  if (!c) return 0;
  // Real means the capped clock, not `realtimeUs`, so a long stall moves it by at most
  // MAX_REAL_DELTA_US.
  return kind == TimeKind::Game ? c->timeUs : c->unscaledTimeUs;
}

}  // namespace Engine
