#include "App/EngineLoop.h"

#include <algorithm>

#include "App/Debug.h"
#include "Core/EngineComponents.h"
#include "Core/SceneLoader.h"
#include "Services/Keyboard.h"
#include "Store/Prefs.h"

namespace Engine {

namespace {
EngineLoop* g_current = nullptr;
}

EngineLoop* EngineLoop::Current() { return g_current; }

EngineLoop::EngineLoop()
    : _previous(g_current),
      _routines(std::make_unique<RoutineScheduler>(clock)),
      _tweens(std::make_unique<TweenManager>(clock)),
      _scenes(std::make_unique<SceneManager>()) {
  g_current = this;
  RegisterEngineComponents();
  SceneLoader::Install(*_scenes);
}

EngineLoop::~EngineLoop() {
  // Objects go first, with their hooks, while every service still exists.
  _scenes->Shutdown();
  _tweens->Clear();
  _routines->Clear();
  _scenes.reset();
  g_current = _previous;
}

void EngineLoop::Step(double dtSeconds) { StepMicros(Clock::ToMicros(dtSeconds)); }

void EngineLoop::StepMicros(int64_t dtUs) {
  EngineLoop* outer = g_current;
  g_current = this;
  if (beforeInput) {
    int64_t capped = std::min(std::max<int64_t>(dtUs, 0), Clock::MAX_REAL_DELTA_US);
    beforeInput(clock.frameCount + 1, clock.unscaledTimeUs + capped);
  }
  _input.BeginFrame();
  // Typing reaches an open on-screen keyboard in the frame it was typed, so
  // the field editing through it shows it in that frame's Update.
  Keyboard::Current().Pump(_input.textEvents());
  clock.Advance(dtUs);
  Lifecycle::RunStarts();
  Lifecycle::RunUpdates();
  _tweens->Update(clock);
  _routines->Tick();
  Lifecycle::RunLateUpdates();
  Lifecycle::RunDestroys();
  if (render) render();
  for (auto& fn : afterFrame) fn();
  g_current = outer;
}

void EngineLoop::RunFrames(int frames, double dtSeconds) {
  for (int i = 0; i < frames && !_quitRequested; ++i) Step(dtSeconds);
}

void EngineLoop::Quit() {
  _quitRequested = true;
  if (_quitSent) return;
  _quitSent = true;
  Lifecycle::SendApplicationQuit();
  // Quit hooks save progress; the checkpoint puts it on disk before exit.
  Prefs::Checkpoint();
}

void EngineLoop::SetPaused(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  Lifecycle::SendApplicationPause(paused);
  // A phone may kill a paused game without another word: store what we have.
  if (paused) Prefs::Checkpoint();
}

}  // namespace Engine
