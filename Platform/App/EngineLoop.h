#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "App/Random.h"
#include "Core/Lifecycle.h"
#include "Core/SceneManager.h"
#include "Input/Input.h"
#include "Time/Clock.h"
#include "Time/RoutineScheduler.h"
#include "Tween/TweenManager.h"

namespace Engine {

// The engine of one run: clocks, scenes, lifecycle, routines, tweens, input
// and random source, stepped one frame at a time on the main thread. One
// EngineLoop is current at a time; tests build one per case, and building a
// new one on the same data folder is how a test restarts the game.
//
// A frame, in this order:
//   1. input    2. clocks    3. pending Start    4. Update
//   5. tweens (completions run here)    6. routines and delayed calls
//   7. LateUpdate
//   8. pause and quit notices asked for during the frame
//   9. deferred destroys
//  10. a scene load asked for during the frame
//  11. render (if a back end is set)    12. afterFrame callbacks
//
// Whatever a hook does to the frame is safe in every walk of it: what is
// added joins the next walk, what is removed or destroyed is skipped. Quit,
// SetPaused and SceneManager::LoadScene called during steps 1-10 change their
// state at once (quitRequested(), paused()) but act at a fixed point: the
// notices go out at step 8, to every component enabled then (one destroyed
// by Destroy in the same frame still hears them); the load happens at step
// 10, after the old scene's last LateUpdate and destroys. What steps 8-10
// ask for in turn (a quit from a pause handler, a pause from OnDestroy, a
// destroy from a new scene's Awake) is settled in further rounds of 8-10
// before the frame ends. Called outside a frame (between frames, in render or
// afterFrame, before the first), they act at once.
class EngineLoop {
 public:
  EngineLoop();
  ~EngineLoop();
  EngineLoop(const EngineLoop&) = delete;
  EngineLoop& operator=(const EngineLoop&) = delete;

  static EngineLoop* Current();

  Clock clock;

  // One frame of `dtSeconds` of real time.
  void Step(double dtSeconds);
  void StepMicros(int64_t dtUs);
  // `frames` frames at a fixed step; stops early when Quit was asked for.
  void RunFrames(int frames, double dtSeconds);

  // Quit hooks run (see above for when); the loop ends after the current
  // frame. Asked for again, it does nothing.
  void Quit();
  bool quitRequested() const { return _quitRequested; }
  // Focus loss, minimise and resume. Every change is told, in order: a pause
  // and a resume asked for in the same frame give two notices.
  void SetPaused(bool paused);
  bool paused() const { return _paused; }
  // Whether steps 1-10 of a frame are under way.
  bool inFrame() const { return _inFrame; }

  // Runs before the input step with the number of the frame about to run and
  // the real clock it will read; scripted input feeds the pointer here.
  std::function<void(int64_t frame, int64_t realTimeUs)> beforeInput;
  // Set by a render back end; runs as the frame's last step.
  std::function<void()> render;
  // Runs after every frame (the headless runner's trace, screenshots).
  std::vector<std::function<void()>> afterFrame;

  // State of one run kept by a subsystem the loop does not know by name
  // (the enabled cameras, a service's per-run settings): made on first use,
  // dropped with the loop.
  template <class T>
  T& PerRun() {
    static const int slot = NextPerRunSlot();
    if (_perRun.size() <= static_cast<size_t>(slot)) _perRun.resize(static_cast<size_t>(slot) + 1);
    auto& held = _perRun[static_cast<size_t>(slot)];
    if (!held) held = std::make_shared<T>();
    return *static_cast<T*>(held.get());
  }

  Lifecycle::State& lifecycle() { return _lifecycle; }
  RoutineScheduler& routines() { return *_routines; }
  TweenManager& tweens() { return *_tweens; }
  SceneManager& scenes() { return *_scenes; }
  Input& input() { return _input; }
  Random& random() { return _random; }

 private:
  enum class Notice { Pause, Resume, Quit };
  void Post(Notice notice);
  void DeliverNotices();
  // Steps 8-10, until they ask for nothing more.
  void SettleFrame();
  static int NextPerRunSlot();

  EngineLoop* _previous = nullptr;
  std::vector<std::shared_ptr<void>> _perRun;  // outlives the scenes' teardown
  Lifecycle::State _lifecycle;
  Input _input;
  Random _random;
  std::unique_ptr<RoutineScheduler> _routines;
  std::unique_ptr<TweenManager> _tweens;
  std::unique_ptr<SceneManager> _scenes;
  std::vector<Notice> _notices;
  bool _quitRequested = false;
  bool _paused = false;
  bool _inFrame = false;
  bool _delivering = false;
};

}  // namespace Engine
