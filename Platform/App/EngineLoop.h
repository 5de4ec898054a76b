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
//
// Process-wide state and a new EngineLoop, so that a test building several
// loops in one process does not see an earlier loop's run:
//   On the loop, so each run starts clean: clocks and time scale, input,
//     random source, lifecycle lists, routines and delayed calls, tweens,
//     scenes (the before-first-scene hooks run once per loop), the notices and
//     the scene load put off, the quit and pause state (Application::
//     isQuitting reads it), and PerRun state: the enabled cameras, and the
//     shared references of the layers above (the component base's slots, the
//     single instances, the service hub and its slots, the wallet's change
//     event, the data store's once-per-value error reports).
//   Reset when a loop is built: the screen, back to its default size and
//     density (back ends set theirs again when they attach).
//   Kept for the process, by design: the log (sinks, file, and the capture
//     that tests clear), the trace file, the store (Prefs, opened on a data
//     folder by the program; a restart re-opens it), the audio system (made
//     before the loop so it outlives every source), the application's facts
//     (data folder, install mode, headless flag, language), the installed
//     keyboard and haptics stand-ins and the advertising id (devices; tests
//     install their own), the resource root and the cache of loaded assets
//     (content, shared by design), the registries of component types, asset
//     loaders and animation bindings, and the counters behind instance and
//     tween ids (unique across runs, so a handle kept from an old run never
//     finds an object of a new one).
//   The layers above keep per-run state in PerRun too, and say beside
//   anything they keep for the process instead.
//   A loop built while another is current stands in front of it until it is
//   destroyed; a loop being destroyed is current for its own teardown, so its
//   objects' last hooks act on it and not on a loop built since.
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
  // (the enabled cameras, the shared references of the layers above): made
  // on first use, dropped with the loop.
  template <class T>
  T& PerRun() {
    static const int slot = NextPerRunSlot();
    if (_perRun.size() <= static_cast<size_t>(slot)) _perRun.resize(static_cast<size_t>(slot) + 1);
    auto& held = _perRun[static_cast<size_t>(slot)];
    if (!held) held = std::make_shared<T>();
    return *static_cast<T*>(held.get());
  }
  // The current loop's PerRun<T>(); with no loop running, one T kept for the
  // process (tools and checks that run no frame).
  template <class T>
  static T& RunLocal() {
    if (EngineLoop* e = Current()) return e->PerRun<T>();
    static T outside;
    return outside;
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
