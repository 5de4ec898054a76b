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
//   7. LateUpdate    8. deferred destroys    9. render (if a back end is set)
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

  // Quit hooks run at once; the loop ends after the current frame.
  void Quit();
  bool quitRequested() const { return _quitRequested; }
  // Focus loss, minimise and resume.
  void SetPaused(bool paused);
  bool paused() const { return _paused; }

  // Runs before the input step with the number of the frame about to run and
  // the real clock it will read; scripted input feeds the pointer here.
  std::function<void(int64_t frame, int64_t realTimeUs)> beforeInput;
  // Set by a render back end; runs as the frame's last step.
  std::function<void()> render;
  // Runs after every frame (the headless runner's trace, screenshots).
  std::vector<std::function<void()>> afterFrame;

  Lifecycle::State& lifecycle() { return _lifecycle; }
  RoutineScheduler& routines() { return *_routines; }
  TweenManager& tweens() { return *_tweens; }
  SceneManager& scenes() { return *_scenes; }
  Input& input() { return _input; }
  Random& random() { return _random; }

 private:
  EngineLoop* _previous = nullptr;
  Lifecycle::State _lifecycle;
  Input _input;
  Random _random;
  std::unique_ptr<RoutineScheduler> _routines;
  std::unique_ptr<TweenManager> _tweens;
  std::unique_ptr<SceneManager> _scenes;
  bool _quitRequested = false;
  bool _quitSent = false;
  bool _paused = false;
};

}  // namespace Engine
