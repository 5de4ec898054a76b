#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Core/Ref.h"
#include "Time/Clock.h"

namespace Engine {

class Behaviour;
class RoutineScheduler;

// Book-keeping of one started routine, shared by its owner, its handle and
// the scheduler's pending waits. A stopped routine never resumes.
struct RoutineState {
  std::coroutine_handle<> root;
  RoutineScheduler* scheduler = nullptr;
  Ref<Behaviour> owner;
  int running = 0;  // >0 while its code executes; destruction waits for 0
  bool stopped = false;
  bool done = false;
};

// A delayed call made with Behaviour::Invoke.
struct InvokeRecord {
  std::string name;
  std::function<void()> fn;
  Ref<Behaviour> owner;
  int64_t repeatUs = -1;  // < 0: runs once
  bool cancelled = false;
  bool done = false;
};

// A routine: a C++20 coroutine owned by a behaviour and resumed by the engine
// in the routine step of the frame. Write routines as member functions or as
// free functions whose parameters are taken by value; a capturing lambda must
// never itself be the coroutine (its captures would dangle after the first
// suspension).
//
//   Routine Blink() { while (true) { co_await Wait(0.5f); Toggle(); } }
//   StartRoutine(Blink());
//
// Awaiting another Routine runs it to its end inside this one.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        // A routine stopped by an error in a child does not carry on in its parent.
        auto& p = h.promise();
        if (!p.continuation || (p.state && p.state->stopped)) return std::noop_coroutine();
        return p.continuation;
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _handle(h) {}
  Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      _handle = std::exchange(o._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(_handle); }
  Handle Release() { return std::exchange(_handle, {}); }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !_handle || _handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    _handle.promise().state = parent.promise().state;
    _handle.promise().continuation = parent;
    return _handle;
  }
  void await_resume() const noexcept {}

 private:
  void Destroy() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
};

// A weak handle to a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : _state(std::move(s)) {}
  bool IsRunning() const {
    auto s = _state.lock();
    return s && !s->stopped && !s->done;
  }
  // Stops the routine for good; nothing when it already ended.
  void Stop() const;
  std::shared_ptr<RoutineState> State() const { return _state.lock(); }

 private:
  std::weak_ptr<RoutineState> _state;
};

// co_await Wait(seconds): game time (paused at time scale 0).
struct WaitAwaiter {
  int64_t durationUs;
  TimeKind kind;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the routine step of the next frame.
struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// co_await WaitUntil(condition): resumes in the routine step of the first
// frame in which `condition` holds. It is asked once per frame, in that step
// (after the frame's Update and tween completions), from the frame after the
// one the wait began in; never again once the routine stops, so it may
// capture its owner. A condition that throws stops the routine, logged.
struct UntilAwaiter {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(double seconds) { return {Clock::ToMicros(seconds), TimeKind::Game}; }
inline WaitAwaiter WaitRealtime(double seconds) { return {Clock::ToMicros(seconds), TimeKind::Real}; }
inline WaitAwaiter WaitOn(TimeKind kind, double seconds) { return {Clock::ToMicros(seconds), kind}; }
inline NextFrameAwaiter NextFrame() { return {}; }
inline UntilAwaiter WaitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

}  // namespace Engine
