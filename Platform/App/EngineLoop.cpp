#include "App/EngineLoop.h"

#include <algorithm>

#include "App/Debug.h"
#include "App/EngineComponents.h"
#include "Core/SceneLoader.h"
#include "Render/Screen.h"
#include "Services/Keyboard.h"
#include "Store/Prefs.h"

namespace Engine {

namespace {
// The top of a stack of loops linked through _previous: a loop built while
// another is current hides it until the new one is destroyed.
EngineLoop* g_current = nullptr;

// Steps 8-10 asked for by themselves more than this in one frame (a scene
// whose Awake loads another, and so on) go on in the next frame.
constexpr int MAX_SETTLE_ROUNDS = 8;
}  // namespace

EngineLoop* EngineLoop::Current() { return g_current; }

int EngineLoop::NextPerRunSlot() {
  static int next = 0;
  return next++;
}

EngineLoop::EngineLoop()
    : _previous(g_current),
      _routines(std::make_unique<RoutineScheduler>(clock)),
      _tweens(std::make_unique<TweenManager>(clock)),
      _scenes(std::make_unique<SceneManager>()) {
  g_current = this;
  // Each run starts on the default screen; back ends set theirs on attaching.
  Screen::Reset();
  RegisterEngineComponents();
  SceneLoader::Install(*_scenes);
}

EngineLoop::~EngineLoop() {
  // The teardown hooks of this loop's objects act on this loop, even when
  // another one was built since (a test replacing its engine).
  EngineLoop* outer = g_current;
  g_current = this;
  // Objects go first, with their hooks, while every service still exists.
  _scenes->Shutdown();
  _tweens->Clear();
  _routines->Clear();
  _scenes.reset();
  if (outer == this) {
    g_current = _previous;
  } else {
    g_current = outer;
    for (EngineLoop* e = outer; e; e = e->_previous)
      if (e->_previous == this) e->_previous = _previous;
  }
}

void EngineLoop::Step(double dtSeconds) { StepMicros(Clock::ToMicros(dtSeconds)); }

void EngineLoop::StepMicros(int64_t dtUs) {
  if (_inFrame) {
    Debug::LogError("EngineLoop::Step called from inside a frame; the call is ignored");
    return;
  }
  EngineLoop* outer = g_current;
  g_current = this;
  _inFrame = true;
  _scenes->SetDeferLoads(true);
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
  SettleFrame();
  _scenes->SetDeferLoads(false);
  _inFrame = false;
  if (render) render();
  for (auto& fn : afterFrame) fn();
  g_current = outer;
}

void EngineLoop::SettleFrame() {
  for (int round = 0; round < MAX_SETTLE_ROUNDS; ++round) {
    DeliverNotices();
    Lifecycle::RunDestroys();
    _scenes->RunPendingLoad();
    if (_notices.empty() && !Lifecycle::HasPendingDestroys() && !_scenes->HasPendingLoad()) return;
  }
}

void EngineLoop::RunFrames(int frames, double dtSeconds) {
  for (int i = 0; i < frames && !_quitRequested; ++i) Step(dtSeconds);
}

void EngineLoop::Quit() {
  if (_quitRequested) return;
  _quitRequested = true;
  Post(Notice::Quit);
}

void EngineLoop::SetPaused(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  Post(paused ? Notice::Pause : Notice::Resume);
}

void EngineLoop::Post(Notice notice) {
  _notices.push_back(notice);
  if (!_inFrame) DeliverNotices();
}

void EngineLoop::DeliverNotices() {
  // A notice asked for by a notice handler joins this same delivery.
  if (_delivering) return;
  _delivering = true;
  EngineLoop* outer = g_current;
  g_current = this;
  for (size_t i = 0; i < _notices.size(); ++i) {
    switch (_notices[i]) {
      case Notice::Pause:
        Lifecycle::SendApplicationPause(true);
        // A phone may kill a paused game without another word: store what we have.
        Prefs::Checkpoint();
        break;
      case Notice::Resume: Lifecycle::SendApplicationPause(false); break;
      case Notice::Quit:
        Lifecycle::SendApplicationQuit();
        // Quit hooks save progress; the checkpoint puts it on disk before exit.
        Prefs::Checkpoint();
        break;
    }
  }
  _notices.clear();
  g_current = outer;
  _delivering = false;
}

}  // namespace Engine
