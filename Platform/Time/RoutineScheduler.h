#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Time/Clock.h"
#include "Time/Routine.h"

namespace Engine {

// Resumes routines and runs delayed calls in the frame's routine step.
// Pending entries sit in one min-heap per clock, keyed by deadline and then
// by scheduling order, so a frame costs only the entries that are due and
// equal deadlines run in the order they were scheduled. An entry scheduled in
// frame N is first looked at in frame N+1.
//
// Two other kinds of wait: conditions (WaitUntil), asked once per step from
// the frame after they were scheduled; and routines woken by something else
// (a tween that ended), which resume in the first routine step that begins
// after the wake-up, with no frame N+1 rule. Everything due in one step
// resumes in the order it began waiting.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  std::shared_ptr<RoutineState> Start(Routine routine, Behaviour* owner);
  void Stop(const std::shared_ptr<RoutineState>& state);

  void ScheduleWait(const std::shared_ptr<RoutineState>& state, std::coroutine_handle<> leaf, int64_t durationUs,
                    TimeKind kind);
  void ScheduleNextFrame(const std::shared_ptr<RoutineState>& state, std::coroutine_handle<> leaf);
  void ScheduleInvoke(const std::shared_ptr<InvokeRecord>& record, int64_t delayUs);
  void ScheduleUntil(const std::shared_ptr<RoutineState>& state, std::coroutine_handle<> leaf,
                     std::function<bool()> condition);
  // A place in the resumption order, taken when a routine begins a wait that
  // something else ends; Wake hands it back with the routine.
  int64_t TakeSeq() { return ++_seq; }
  void Wake(const std::shared_ptr<RoutineState>& state, std::coroutine_handle<> leaf, int64_t seq);

  // The frame's routine step.
  void Tick();

  size_t PendingCount() const;
  // Stops everything without running it; used when the engine shuts down.
  void Clear();

 private:
  struct Entry {
    int64_t deadline;
    int64_t seq;
    int64_t frame;
    std::shared_ptr<RoutineState> state;  // a routine to resume, or
    std::coroutine_handle<> leaf;
    std::shared_ptr<InvokeRecord> invoke;  // a delayed call to run
    TimeKind kind;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.deadline != b.deadline ? a.deadline > b.deadline : a.seq > b.seq;
    }
  };
  // A plain vector kept as a heap, so entries move out instead of being copied.
  using Heap = std::vector<Entry>;

  struct Condition {
    int64_t seq;
    int64_t frame;
    std::shared_ptr<RoutineState> state;
    std::coroutine_handle<> leaf;
    std::function<bool()> condition;
  };

  void Push(Entry e);
  void CollectMet(std::vector<Entry>& out);
  void CollectDue(Heap& heap, int64_t now, std::vector<Entry>& out);
  void Resume(const std::shared_ptr<RoutineState>& state, std::coroutine_handle<> leaf);
  void RunInvoke(const Entry& e);
  void Finish(const std::shared_ptr<RoutineState>& state);

  const Clock& _clock;
  Heap _game;
  Heap _real;
  std::vector<Entry> _nextFrame;
  std::vector<Entry> _woken;
  std::vector<Condition> _conditions;
  std::vector<Entry> _due;  // reused between frames
  int64_t _seq = 0;
};

}  // namespace Engine
