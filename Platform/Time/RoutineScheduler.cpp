/*
 * Drives coroutines through the frame's routine step. Awaiters file a suspended coroutine in one
 * of the pending lists; Tick gathers what is ready, sorts it by sequence number and resumes it,
 * and the resumed code files its next wait. All the lists draw from the one `_seq` counter, which
 * gives a single resumption order across them. The root frame of a started routine is destroyed in
 * Finish, which is reached only while `running` is 0.
 */
#include "Time/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "App/Debug.h"
#include "Core/Behaviour.h"

namespace Engine {

RoutineScheduler::RoutineScheduler(const Clock& clock) : _clock(clock) {}

RoutineScheduler::~RoutineScheduler() { Clear(); }

std::shared_ptr<RoutineState> RoutineScheduler::Start(Routine routine, Behaviour* owner) {
  auto state = std::make_shared<RoutineState>();
  if (!routine.Valid()) {
    // An empty routine gives a state that is already done, not null, so its handle simply reports
    // that nothing is running.
    state->done = true;
    return state;
  }
  Routine::Handle h = routine.Release();
  // The state must be in the promise, with its scheduler set, before the first resume: the first
  // co_await reads both from there.
  h.promise().state = state;
  state->root = h;
  state->scheduler = this;
  state->owner = owner;
  // Runs the routine at once, up to its first suspension, so it may already have ended when Start
  // returns.
  Resume(state, h);
  return state;
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
  if (!state || state->done) return;
  // Pending entries of the routine stay in their lists; the flags make them drop out when they are
  // next looked at.
  state->stopped = true;
  // A routine that stops itself (or its owner) from its own code is torn down
  // once that code has suspended.
  if (state->running == 0) Finish(state);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
  if (state->done) return;
  // Set before the frame is destroyed, so a destructor of one of the routine's locals that calls
  // Stop returns early. It also keeps pending entries from resuming a leaf that no longer exists.
  state->done = true;
  if (state->root) {
    auto root = std::exchange(state->root, {});
    root.destroy();  // destroys awaited child routines with it
  }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state, std::coroutine_handle<> leaf) {
  if (state->stopped || state->done) return;
  ++state->running;
  leaf.resume();
  --state->running;
  if (state->running > 0) return;
  // The leaf may be an awaited child, so the end is read from the root. A child that finishes
  // normally passes control to its parent within the same resume.
  if (state->stopped || (state->root && state->root.done())) Finish(state);
}

void RoutineScheduler::Push(Entry e) {
  // Callers leave both fields at 0; the order and the frame are stamped here.
  e.seq = ++_seq;
  e.frame = _clock.frameCount;
  Heap& heap = e.kind == TimeKind::Game ? _game : _real;
  heap.push_back(std::move(e));
  std::push_heap(heap.begin(), heap.end(), Later{});
}

void RoutineScheduler::ScheduleWait(const std::shared_ptr<RoutineState>& state, std::coroutine_handle<> leaf,
                                    int64_t durationUs, TimeKind kind) {
  int64_t now = kind == TimeKind::Game ? _clock.timeUs : _clock.unscaledTimeUs;
  // A negative length counts as 0. A zero wait begun in frame 5 has a deadline that is already
  // due, yet it resumes in frame 6, because CollectDue holds back entries stamped with the current
  // frame.
  Push(Entry{Clock::After(now, std::max<int64_t>(durationUs, 0)), 0, 0, state, leaf, nullptr, kind});
}

void RoutineScheduler::ScheduleNextFrame(const std::shared_ptr<RoutineState>& state, std::coroutine_handle<> leaf) {
  _nextFrame.push_back(Entry{0, ++_seq, _clock.frameCount, state, leaf, nullptr, TimeKind::Game});
}

void RoutineScheduler::ScheduleInvoke(const std::shared_ptr<InvokeRecord>& record, int64_t delayUs) {
  Push(Entry{Clock::After(_clock.timeUs, std::max<int64_t>(delayUs, 0)), 0, 0, nullptr, {}, record, TimeKind::Game});
}

void RoutineScheduler::ScheduleUntil(const std::shared_ptr<RoutineState>& state, std::coroutine_handle<> leaf,
                                     std::function<bool()> condition) {
  if (!condition) {
    Debug::LogError("WaitUntil: no condition given; the wait ends in the next frame", state->owner.Get());
    ScheduleNextFrame(state, leaf);
    return;
  }
  _conditions.push_back(Condition{++_seq, _clock.frameCount, state, leaf, std::move(condition)});
}

void RoutineScheduler::Wake(const std::shared_ptr<RoutineState>& state, std::coroutine_handle<> leaf, int64_t seq) {
  if (state->stopped || state->done) return;
  _woken.push_back(Entry{0, seq, _clock.frameCount, state, leaf, nullptr, TimeKind::Game});
}

// Conditions are user code: one may start, stop or destroy anything, or wait
// on a new condition, so they are asked from a list of their own.
void RoutineScheduler::CollectMet(std::vector<Entry>& out) {
  std::vector<Condition> asking;
  asking.swap(_conditions);
  std::vector<Condition> waiting;
  waiting.reserve(asking.size());
  for (auto& c : asking) {
    if (c.state->stopped || c.state->done) continue;
    if (c.frame >= _clock.frameCount) {
      waiting.push_back(std::move(c));
      continue;
    }
    bool met = false;
    try {
      met = c.condition();
    } catch (const std::exception& e) {
      Debug::LogError(fmt::format("WaitUntil: the condition failed: {}", e.what()), c.state->owner.Get());
      Stop(c.state);
      continue;
    } catch (...) {
      Debug::LogError("WaitUntil: the condition failed: unknown error", c.state->owner.Get());
      Stop(c.state);
      continue;
    }
    // Asking may have stopped this very routine.
    if (c.state->stopped || c.state->done) continue;
    if (met)
      out.push_back(Entry{0, c.seq, c.frame, std::move(c.state), c.leaf, nullptr, TimeKind::Game});
    else
      waiting.push_back(std::move(c));
  }
  // Those that began waiting while the others were asked come after them.
  for (auto& c : _conditions) waiting.push_back(std::move(c));
  _conditions = std::move(waiting);
}

void RoutineScheduler::CollectDue(Heap& heap, int64_t now, std::vector<Entry>& out) {
  std::vector<Entry> thisFrame;  // due, but scheduled during this frame: next frame's
  // The earliest deadline is at the front, so the loop ends at the first entry that is not yet
  // due.
  while (!heap.empty() && heap.front().deadline <= now) {
    std::pop_heap(heap.begin(), heap.end(), Later{});
    Entry e = std::move(heap.back());
    heap.pop_back();
    bool dead = e.state ? (e.state->stopped || e.state->done) : (e.invoke->cancelled || e.invoke->done);
    if (dead) continue;
    if (e.frame >= _clock.frameCount) {
      // Set aside until the loop is over: put back at once, the entry would still be due and would
      // be popped again without end.
      thisFrame.push_back(std::move(e));
      continue;
    }
    out.push_back(std::move(e));
  }
  for (auto& e : thisFrame) {
    heap.push_back(std::move(e));
    std::push_heap(heap.begin(), heap.end(), Later{});
  }
}

// Relies on the clock having advanced since the last step, as entries stamped with the current
// frame count are held back.
void RoutineScheduler::Tick() {
  _due.clear();
  CollectDue(_game, _clock.timeUs, _due);
  CollectDue(_real, _clock.unscaledTimeUs, _due);
  if (!_nextFrame.empty()) {
    auto it = std::stable_partition(_nextFrame.begin(), _nextFrame.end(),
                                    [&](const Entry& e) { return e.frame < _clock.frameCount; });
    std::move(_nextFrame.begin(), it, std::back_inserter(_due));
    _nextFrame.erase(_nextFrame.begin(), it);
  }
  if (!_woken.empty()) {
    std::move(_woken.begin(), _woken.end(), std::back_inserter(_due));
    _woken.clear();
  }
  if (!_conditions.empty()) CollectMet(_due);
  if (_due.empty()) return;
  // The batch was gathered list by list, so it has to be put in one order. Deadlines no longer
  // count here: a 0.3 s wait with seq 7 resumes before a 0.2 s wait with seq 8 when both came due
  // in this step.
  std::sort(_due.begin(), _due.end(), [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
  // Entries run in scheduling order; anything they schedule lands in the
  // heaps (not in _due), so the batch is stable while it runs.
  std::vector<Entry> due;
  due.swap(_due);
  // An earlier entry may stop a later one's routine or cancel its call. The batch shares ownership
  // of the states and records, so Resume and RunInvoke can still read their flags and skip them.
  for (const Entry& e : due) {
    if (e.state)
      Resume(e.state, e.leaf);
    else
      RunInvoke(e);
  }
  due.clear();
  if (_due.empty()) _due.swap(due);  // keep the capacity
}

void RoutineScheduler::RunInvoke(const Entry& e) {
  InvokeRecord& rec = *e.invoke;
  if (rec.cancelled || rec.done) return;
  if (!rec.owner) {  // owner destroyed
    rec.done = true;
    return;
  }
  // A one-shot is marked before its call, so code inside the call already sees it as ended.
  if (rec.repeatUs < 0) rec.done = true;
  auto keep = e.invoke;  // the call may cancel and drop its own record
  if (rec.fn) rec.fn();
  // The call may have cancelled the record or destroyed the owner, so everything is tested again.
  // A repeat of 0 is raised to 1 microsecond, and the frame stamp allows one call per frame;
  // repeats missed during a long frame are made up one per frame.
  if (!rec.done && !rec.cancelled && rec.owner) {
    // Repeat from the previous deadline so a rate of 1 s runs at exactly 2, 3, 4 s.
    Entry next{Clock::After(e.deadline, std::max<int64_t>(rec.repeatUs, 1)),
               ++_seq,
               _clock.frameCount,
               nullptr,
               {},
               keep,
               TimeKind::Game};
    _game.push_back(std::move(next));
    std::push_heap(_game.begin(), _game.end(), Later{});
  }
}

// Includes entries of stopped routines and cancelled calls until a step drops them.
size_t RoutineScheduler::PendingCount() const {
  return _game.size() + _real.size() + _nextFrame.size() + _woken.size() + _conditions.size();
}

void RoutineScheduler::Clear() {
  auto drain = [this](Heap& h) {
    for (auto& e : h)
      if (e.state && e.state->running == 0) Finish(e.state);
    h.clear();
  };
  drain(_game);
  drain(_real);
  for (auto* list : {&_nextFrame, &_woken}) {
    for (auto& e : *list)
      if (e.state && e.state->running == 0) Finish(e.state);
    list->clear();
  }
  for (auto& c : _conditions)
    if (c.state->running == 0) Finish(c.state);
  _conditions.clear();
}

}  // namespace Engine
