/*
 * Stores tweens in two vectors that share an index and moves them on once per Update. A plain
 * float that is already running is written straight from its timing entry; the rest go through
 * Advance, which has Begin fix the start value, turns elapsed time into eased progress and hands
 * that to Write. Once the time is up, CompleteAt flags the entry dead, writes the final value and
 * runs the callbacks. Calls that come by id look up the index first and change the record, which
 * the next step reads. An index holds until Update compacts the vectors at its end, but a
 * reference may break whenever user code adds a tween.
 */
#include "Tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "App/Debug.h"
#include "Tween/CounterText.h"

namespace Engine {

namespace {

// Ids are unique across engines, so a handle kept from an engine that has
// been torn down never finds a tween of the next one.
uint64_t NextTweenId() {
  static uint64_t next = 0;  // main thread only, like instance ids
  // The first id is 1, which leaves 0 to mean no tween. Rising ids also keep the records sorted,
  // and the binary search in IndexOf depends on that.
  return ++next;
}

int64_t DurationToMicros(float seconds) {
  if (!(seconds > 0)) return 0;  // negative and NaN: instant
  return Clock::ToMicros(seconds);
}

float& Axis(Vector3& v, uint8_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Valid just for the kinds that are created on a Transform; the cast itself checks nothing.
Transform* TransformOf(const TweenRecord& t) { return static_cast<Transform*>(t.TargetObject()); }

// Height above the straight path after progress p of numJumps equal arcs.
float JumpHeight(float p, float power, int numJumps) {
  // With power 3 and 2 jumps, p = 0.25 gives s = 0.5 and f = 0.5, the top of the first arc at
  // height 3. At p = 0.5, f is 0 and the path touches down between the jumps.
  if (power == 0 || p <= 0 || p >= 1) return 0;
  float s = p * static_cast<float>(numJumps);
  float f = s - std::floor(s);
  return power * 4 * f * (1 - f);
}

Vector3 ShakeOffset(const TweenExtra& x, float p) {
  const auto& path = x.path;
  if (path.size() < 2 || p <= 0 || p >= 1) return {};
  float s = p * static_cast<float>(path.size() - 1);
  // With 5 points and p = 0.6, s is 2.4, so the offset lies 0.4 of the way from path[2] to
  // path[3]. The cap keeps k + 1 inside the path should rounding lift s to the last point.
  auto k = std::min(static_cast<size_t>(s), path.size() - 2);
  Vector3 v = Vector3::Lerp(path[k], path[k + 1], s - static_cast<float>(k));
  if (x.snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
  return v;
}

}  // namespace

TweenManager::TweenManager(const Clock& clock) : _clock(clock) {}

TweenManager::~TweenManager() = default;

TweenRecord& TweenManager::Add(TweenKind kind, Object* target, float durationSeconds) {
  // Both vectors must grow together, because one index names the same tween in each.
  TweenRecord& r = _tweens.emplace_back();
  TweenTiming& h = _timing.emplace_back();
  r.id = NextTweenId();
  r.kind = kind;
  if (target) {
    r.target = target->Slot();
    r.target->tweened = true;
    // A bare copy of the pointer held by the record, so the check for a dead target in Update
    // reads the timing entry alone.
    h.slot = r.target.get();
  }
  h.durationUs = DurationToMicros(durationSeconds);
  h.startUs = Now(TimeKind::Game);
  return r;
}

uint64_t TweenManager::AddFloat(Object* target, float* value, float end, float durationSeconds) {
  TweenRecord& r = Add(TweenKind::FloatPointer, target, durationSeconds);
  r.value = value;
  r.to.x = end;
  // The fast path in Update writes through this copy. It is not used until Advance has run the
  // tween once and set FAST.
  _timing.back().value = value;
  return r.id;
}

size_t TweenManager::IndexOf(uint64_t id) const {
  size_t i = _tweens.size();
  // Nearly every lookup is the chaining right after creation: try the back first.
  if (!_tweens.empty() && _tweens.back().id == id) {
    i = _tweens.size() - 1;
  } else {
    // Works because new records go to the back and compaction keeps their order, so ids rise with
    // the index.
    auto it =
        std::lower_bound(_tweens.begin(), _tweens.end(), id, [](const TweenRecord& t, uint64_t v) { return t.id < v; });
    if (it != _tweens.end() && it->id == id) i = static_cast<size_t>(it - _tweens.begin());
  }
  // A dead entry stays in the vectors until the step ends, so it can still be found here and has
  // to be reported as missing.
  return i < _tweens.size() && !_timing[i].Dead() ? i : _tweens.size();
}

size_t TweenManager::Edit(uint64_t id) {
  size_t i = IndexOf(id);
  if (i < _timing.size()) _timing[i].flags &= static_cast<uint8_t>(~TweenTiming::FAST);
  return i;
}

TimeKind TweenManager::TimeOf(size_t i) const {
  return _timing[i].flags & TweenTiming::REAL_TIME ? TimeKind::Real : TimeKind::Game;
}

bool TweenManager::TargetGone(size_t i) const { return _timing[i].slot && !_timing[i].slot->target; }

bool TweenManager::IsActive(uint64_t id) const { return IndexOf(id) < _tweens.size(); }

void TweenManager::SetEase(uint64_t id, Ease ease) {
  if (size_t i = Edit(id); i < _tweens.size()) _tweens[i].ease = ease;
}

void TweenManager::SetDelay(uint64_t id, float seconds) {
  size_t i = Edit(id);
  if (i >= _tweens.size()) return;
  int64_t delay = DurationToMicros(seconds);
  // Saturating: a delay past the end of time keeps the tween waiting for
  // good (and a later, shorter delay then counts from the new one's call).
  const int64_t created = _timing[i].startUs == Clock::NEVER ? Now(TimeOf(i)) : _timing[i].startUs - _tweens[i].delayUs;
  // A new delay replaces the old one. A tween created at 1,000,000 with a delay of 500,000 starts
  // at 1,500,000; setting 200,000 afterwards recovers the creation time and moves the start to
  // 1,200,000.
  _timing[i].startUs = Clock::After(created, delay);
  _tweens[i].delayUs = delay;
}

void TweenManager::SetLoops(uint64_t id, int loops, LoopType type) {
  size_t i = Edit(id);
  if (i >= _tweens.size()) return;
  _tweens[i].loops = loops < 0 ? -1 : loops == 0 ? 1 : loops;
  _tweens[i].loopType = type;
}

void TweenManager::SetTimeKind(uint64_t id, TimeKind kind) {
  size_t i = Edit(id);
  if (i >= _tweens.size() || TimeOf(i) == kind) return;
  TweenTiming& h = _timing[i];
  // Keep the time already spent since creation, measured on the old clock.
  int64_t sinceCreated = Now(TimeOf(i)) - (h.startUs - _tweens[i].delayUs);
  if (kind == TimeKind::Real)
    h.flags |= TweenTiming::REAL_TIME;
  else
    h.flags &= static_cast<uint8_t>(~TweenTiming::REAL_TIME);
  // Say a tween was created at 10 s game time with a 1 s delay, and game time is now 12 s: 2 s
  // have passed since creation. If real time reads 50 s, the new start is 50 - 2 + 1 = 49 s, so
  // the tween is 1 s into its run on either clock.
  h.startUs = Clock::After(Now(kind) - sinceCreated, _tweens[i].delayUs);
}

void TweenManager::SetRelative(uint64_t id, bool relative) {
  size_t i = Edit(id);
  if (i >= _tweens.size()) return;
  TweenRecord& t = _tweens[i];
  // The flag is used up when the start value is fixed, in Begin or SetFrom. SetFrom marks the
  // tween started too, so SetRelative has to come before From in a chain.
  if (t.started)
    Debug::LogWarning("Tween: SetRelative after the tween started has no effect", t.TargetObject());
  else
    t.relative = relative;
}

void TweenManager::AddOnComplete(uint64_t id, std::function<void()> fn) {
  // IndexOf rather than Edit: callbacks are not part of the fast copy, so the tween may stay on
  // the fast path.
  size_t i = IndexOf(id);
  if (i < _tweens.size() && fn) _tweens[i].Extra().onComplete.push_back(std::move(fn));
}

bool TweenManager::AddEndWatcher(uint64_t id, std::function<void(bool)> fn) {
  size_t i = IndexOf(id);
  // TweenAwaiter relies on this false to wake its routine itself, since no watcher will do it.
  if (i >= _tweens.size() || !fn) return false;
  _tweens[i].Extra().onEnd.push_back(std::move(fn));
  return true;
}

void TweenManager::SetFrom(uint64_t id, std::optional<TweenValue> start) {
  size_t i = Edit(id);
  // Read and Write go through the target, so a tween whose target has died must stop here.
  if (i >= _tweens.size() || TargetGone(i)) return;
  TweenRecord& t = _tweens[i];
  if (t.kind == TweenKind::Shake || t.kind == TweenKind::Counter) {
    Debug::LogWarning("Tween: From is not available for shakes and counters", t.TargetObject());
    return;
  }
  auto plus = [](const TweenValue& a, const TweenValue& b) {
    return TweenValue{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  };
  // With a start of 2 and a relative end of 3, the tween runs from 2 to 5. Without a start and
  // with a current value of 10, an end of 3 runs from 3 to 10, or from 13 to 10 when relative.
  if (start) {
    t.from = *start;
    if (t.relative) t.to = plus(t.from, t.to);
  } else {
    const TweenValue current = Read(i);
    TweenRecord& r = _tweens[i];
    r.from = r.relative ? plus(current, r.to) : r.to;
    r.to = current;
  }
  TweenRecord& r = _tweens[i];
  // The offset has been added into the end values by now; leaving the flag set would describe them
  // wrongly.
  r.relative = false;
  r.fromSet = true;
  // Makes Advance and CompleteAt skip Begin. The start is settled here, even if a delay is still
  // running.
  r.started = true;
  Write(i, 0);
}

TweenValue TweenManager::Read(size_t i) const {
  const TweenRecord& t = _tweens[i];
  switch (t.kind) {
    case TweenKind::FloatPointer: return TweenValue::Of(*t.value);
    case TweenKind::Float: return TweenValue::Of(t.extra->getFloat());
    case TweenKind::Vector3: return TweenValue::Of(t.extra->getVector3());
    case TweenKind::Color: return TweenValue::Of(t.extra->getColor());
    case TweenKind::Position:
    case TweenKind::Jump: return TweenValue::Of(TransformOf(t)->position());
    case TweenKind::LocalPosition:
    case TweenKind::LocalJump: return TweenValue::Of(TransformOf(t)->localPosition());
    case TweenKind::PositionAxis: {
      Vector3 p = TransformOf(t)->position();
      return TweenValue::Of(Axis(p, t.axis));
    }
    case TweenKind::LocalPositionAxis: {
      Vector3 p = TransformOf(t)->localPosition();
      return TweenValue::Of(Axis(p, t.axis));
    }
    case TweenKind::Scale: return TweenValue::Of(TransformOf(t)->localScale());
    // These two have no start value to read: a shake follows its path and a counter its own two
    // numbers.
    case TweenKind::Shake:
    case TweenKind::Counter: break;
  }
  return {};
}

void TweenManager::Write(size_t i, float eased) {
  TweenRecord& t = _tweens[i];
  switch (t.kind) {
    case TweenKind::FloatPointer: *t.value = TweenValue::Lerp(t.from, t.to, eased).x; return;
    case TweenKind::Float: t.extra->setFloat(TweenValue::Lerp(t.from, t.to, eased).x); return;
    case TweenKind::Vector3: t.extra->setVector3(TweenValue::Lerp(t.from, t.to, eased).AsVector3()); return;
    case TweenKind::Color: t.extra->setColor(TweenValue::Lerp(t.from, t.to, eased).AsColor()); return;
    case TweenKind::Position: TransformOf(t)->SetPosition(TweenValue::Lerp(t.from, t.to, eased).AsVector3()); return;
    case TweenKind::LocalPosition:
      TransformOf(t)->SetLocalPosition(TweenValue::Lerp(t.from, t.to, eased).AsVector3());
      return;
    case TweenKind::PositionAxis: {
      Transform* tr = TransformOf(t);
      // The position is read again on each write so that the other two axes keep what other tweens
      // or game code gave them. An x tween and a y tween on one transform therefore combine.
      Vector3 p = tr->position();
      Axis(p, t.axis) = TweenValue::Lerp(t.from, t.to, eased).x;
      tr->SetPosition(p);
      return;
    }
    case TweenKind::LocalPositionAxis: {
      Transform* tr = TransformOf(t);
      Vector3 p = tr->localPosition();
      Axis(p, t.axis) = TweenValue::Lerp(t.from, t.to, eased).x;
      tr->SetLocalPosition(p);
      return;
    }
    case TweenKind::Scale: TransformOf(t)->SetLocalScale(TweenValue::Lerp(t.from, t.to, eased).AsVector3()); return;
    case TweenKind::Jump:
    case TweenKind::LocalJump: {
      Vector3 p = TweenValue::Lerp(t.from, t.to, eased).AsVector3();
      // The arc is added to y on top of the straight line and follows eased progress, so the ease
      // shapes the hops as well as the travel.
      p.y += JumpHeight(eased, t.extra->jumpPower, t.extra->numJumps);
      if (t.kind == TweenKind::Jump)
        TransformOf(t)->SetPosition(p);
      else
        TransformOf(t)->SetLocalPosition(p);
      return;
    }
    // The transform is left alone here. ApplyShakes adds up the offsets of a group once the other
    // tweens have run.
    case TweenKind::Shake: t.extra->offset = ShakeOffset(*t.extra, eased); return;
    case TweenKind::Counter: {
      TweenExtra& x = *t.extra;
      double from = x.counterFrom;
      double to = x.counterTo;
      double v = eased == 1 ? to : eased == 0 ? from : from + (to - from) * static_cast<double>(eased);
      // Counting from 0 to 10, an eased progress of 0.26 gives 2.6, shown as 3. The clamp keeps
      // the later cast to int in range when progress goes past the ends.
      v = std::clamp(std::nearbyint(v), static_cast<double>(std::numeric_limits<int>::min()),
                     static_cast<double>(std::numeric_limits<int>::max()));
      auto shown = static_cast<int64_t>(v);
      // The text is set just when the rounded number changes. The initial value of shown lies
      // outside the int range, so the first write gets through.
      if (shown == x.shown) return;
      x.shown = shown;
      if (x.setText) x.setText(CounterText::FormatThousands(static_cast<int>(shown)));
      return;
    }
  }
}

// Getters and setters are user code that may start tweens and so move the
// records: after Read or Write a record is looked up again by its index.
void TweenManager::Begin(size_t i) {
  {
    TweenRecord& t = _tweens[i];
    // Set before the getter runs, so a getter that completes this same tween does not enter Begin
    // a second time.
    t.started = true;
    if (t.fromSet || t.kind == TweenKind::Shake || t.kind == TweenKind::Counter) return;
  }
  const TweenValue start = Read(i);
  TweenRecord& t = _tweens[i];
  t.from = start;
  if (t.relative) {
    // A start of 4 with an offset of 3 gives an end of 7. The flag is then cleared, as the end is
    // now absolute.
    t.to = {t.from.x + t.to.x, t.from.y + t.to.y, t.from.z + t.to.z, t.from.w + t.to.w};
    t.relative = false;
  }
}

void TweenManager::Update(const Clock& clock) {
  // While this is set, MarkDead leaves the transform of an ended shake alone, because ApplyShakes
  // sums the survivors at the end of the step.
  _updating = true;
  // Has to come before the loop, or position tweens would read last frame's shake offset as part
  // of their start value.
  if (!_shakeGroups.empty()) RestoreShakeBases();
  const int64_t game = clock.timeUs;
  const int64_t real = clock.unscaledTimeUs;
  // A target can only be gone after a tweened object has died: the targets
  // are checked in the frames after such a death, and from the point in
  // this pass where user code (getters, setters, completions) caused one.
  // Tweens before that point are checked in the next frame.
  const uint64_t deaths = Object::TweenTargetDeaths();
  bool check = deaths != _seenDeaths;
  // Tweens added by completions join this pass (at their own elapsed time of
  // zero), hence the size read on every round.
  for (size_t i = 0; i < _timing.size(); ++i) {
    TweenTiming& h = _timing[i];
    if (h.flags & TweenTiming::DEAD) continue;
    if (check && h.slot && !h.slot->target) {
      MarkDead(i);  // the target was destroyed: no callbacks, no writes
      continue;
    }
    const int64_t elapsed = (h.flags & TweenTiming::REAL_TIME ? real : game) - h.startUs;
    // Still waiting out its delay. The start value has not been read yet, so changes made to the
    // target until then count.
    if (elapsed < 0) continue;
    // Just the stretch before the end is handled here. The frame that reaches the duration goes to
    // Advance, which completes the tween and runs its callbacks.
    if ((h.flags & TweenTiming::FAST) && elapsed < h.durationUs) {
      // The end is decided in integers above; only the progress in between
      // is computed with the reciprocal, within an ulp of the quotient.
      const float p = std::min(static_cast<float>(elapsed) * h.inverseDuration, 1.0f);
      *h.value = h.from + (h.to - h.from) * Evaluate(h.ease, p);
      continue;
    }
    // User code may run in here and grow the vectors, so h must not be used after this call.
    Advance(i, elapsed);
    if (!check && Object::TweenTargetDeaths() != deaths) check = true;
  }
  // Stores the count from the start of the pass, not the current one, so a death during this pass
  // makes the next frame check the targets from the first tween on.
  _seenDeaths = deaths;
  if (!_shakeGroups.empty()) ApplyShakes();
  if (_deadCount > 0) {
    // Live entries slide down over dead ones in order: with A, dead B and C, C moves from index 2
    // to 1. Both vectors shift alike, and the ids stay sorted for IndexOf.
    size_t kept = 0;
    for (size_t i = 0; i < _timing.size(); ++i) {
      if (_timing[i].Dead()) continue;
      if (kept != i) {
        _timing[kept] = _timing[i];
        _tweens[kept] = std::move(_tweens[i]);
      }
      ++kept;
    }
    _timing.resize(kept);
    _tweens.erase(_tweens.begin() + static_cast<std::ptrdiff_t>(kept), _tweens.end());
    _deadCount = 0;
  }
  _updating = false;
}

void TweenManager::Advance(size_t i, int64_t elapsed) {
  // Reached in the first step after the delay, unless SetFrom has fixed the start already.
  if (!_tweens[i].started) {
    Begin(i);
    if (_timing[i].Dead()) return;  // killed by its own getter
  }
  const int64_t d = _timing[i].durationUs;
  // An instant tween completes in its first step whatever its loop count, which also keeps the
  // division below away from zero.
  if (d <= 0) {
    CompleteAt(i);
    return;
  }
  // With a duration of 500,000 and 1,200,000 elapsed, loop is 2 and 200,000 remain, so p is 0.4. A
  // tween of 2 loops would complete here instead, since loop counts from 0.
  const int64_t loop = elapsed / d;
  const int32_t loops = _tweens[i].loops;
  if (loops >= 0 && loop >= std::max(loops, 1)) {
    CompleteAt(i);
    return;
  }
  // Whole loops are taken off in integers before the conversion, so progress stays as exact in a
  // late loop as in the first.
  float p = static_cast<float>(static_cast<double>(elapsed - loop * d) / static_cast<double>(d));
  // Turned round before easing, so the way back retraces the same curve. In loop 1 a p of 0.4
  // becomes 0.6.
  if (_tweens[i].loopType == LoopType::Yoyo && (loop & 1)) p = 1 - p;
  Write(i, Evaluate(_tweens[i].ease, p));
  const TweenRecord& t = _tweens[i];
  // Limited to one run because the fast path compares elapsed time with the duration and neither
  // counts loops nor turns back. A yoyo of one run qualifies, as its loop 0 goes forward.
  if (t.kind == TweenKind::FloatPointer && t.loops == 1) {
    // From here on the step writes it straight from the timing entry.
    TweenTiming& h = _timing[i];
    h.from = t.from.x;
    h.to = t.to.x;
    h.ease = t.ease;
    h.inverseDuration = static_cast<float>(1.0 / static_cast<double>(d));
    h.flags |= TweenTiming::FAST;
  }
}

void TweenManager::CompleteAt(size_t i) {
  // Complete and Kill can get here before the first step, for instance during the delay. The start
  // must be read and a relative end resolved before a final value can be written.
  if (!_tweens[i].started) {
    Begin(i);
    if (_timing[i].Dead()) return;
  }
  // Dead before any user code runs, so a nested Complete of the same target
  // does not complete it twice.
  MarkDead(i, true);
  const TweenRecord& t = _tweens[i];
  // A yoyo with an even number of loops ends back where it began.
  Write(i, t.loopType == LoopType::Yoyo && t.loops % 2 == 0 ? 0.0f : 1.0f);
  // Passed by index because the setter called by Write may have moved the records. The order is
  // fixed: end watchers in MarkDead, then the final value, then these callbacks.
  RunCompletions(i);
}

void TweenManager::MarkDead(size_t i, bool completed) {
  TweenTiming& h = _timing[i];
  // Keeps _deadCount equal to the number of flagged entries, which ActiveCount subtracts, and
  // keeps watchers from being told twice.
  if (h.Dead()) return;
  h.flags |= TweenTiming::DEAD;
  ++_deadCount;
  TweenRecord& t = _tweens[i];
  if (t.extra && !t.extra->onEnd.empty()) {
    // Taken out of the record before the first one runs, so the list being walked is no longer the
    // record's.
    auto watchers = std::move(t.extra->onEnd);
    t.extra->onEnd.clear();
    for (auto& fn : watchers) fn(completed);
  }
  // Outside the step the transform still carries this shake's offset, so it is taken off at once
  // instead of lingering until the next frame.
  if (t.kind == TweenKind::Shake && !_updating) ReapplyGroup(t.extra->group);
}

void TweenManager::RunCompletions(size_t i) {
  TweenRecord& t = _tweens[i];
  if (!t.extra || t.extra->onComplete.empty()) return;
  // The callbacks may add tweens (moving the vectors), so they are taken out
  // of the record before the first one runs.
  auto callbacks = std::move(t.extra->onComplete);
  for (auto& fn : callbacks)
    if (fn) fn();
}

void TweenManager::Kill(uint64_t id, bool complete) {
  size_t i = IndexOf(id);
  if (i >= _tweens.size()) return;
  // An endless tween has no end to jump to and a dead target cannot be written, so both are just
  // marked dead below.
  if (complete && !TargetGone(i) && !_tweens[i].Endless()) {
    CompleteAt(i);
    return;
  }
  MarkDead(i);
}

bool TweenManager::Complete(uint64_t id) {
  size_t i = IndexOf(id);
  if (i >= _tweens.size() || _tweens[i].Endless()) return false;
  // A target can die between steps, before Update has had a chance to notice, so it is checked
  // here before CompleteAt writes to it.
  if (TargetGone(i)) {
    MarkDead(i);
    return false;
  }
  CompleteAt(i);
  return true;
}

int TweenManager::Complete(const Object* target) {
  if (!target) return 0;
  // The slot identifies the object, so matching tweens are found by comparing pointers in the
  // timing entries.
  const ObjectSlot* slot = target->Slot().get();
  // Only the tweens that exist now: a completion that starts a new tween on
  // the same target leaves that one running.
  const size_t count = _timing.size();
  int completed = 0;
  for (size_t i = 0; i < count; ++i) {
    // Tested on each round because a callback may have ended a later tween of the same target.
    // Indices hold meanwhile, since callbacks can add entries but compaction waits for Update.
    if (_timing[i].Dead() || _timing[i].slot != slot || _tweens[i].Endless()) continue;
    ++completed;
    CompleteAt(i);
  }
  return completed;
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  // Taken before Complete runs, so tweens started by its callbacks are spared by the loop below.
  const size_t count = _timing.size();
  // With two finite tweens and one endless, Complete returns 2 and the loop then kills the endless
  // one, for a result of 3.
  int stopped = complete ? Complete(target) : 0;
  const ObjectSlot* slot = target->Slot().get();
  for (size_t i = 0; i < count; ++i) {
    if (_timing[i].Dead() || _timing[i].slot != slot) continue;
    ++stopped;
    MarkDead(i);
  }
  return stopped;
}

int TweenManager::CountFor(const Object* target) const {
  if (!target) return 0;
  const ObjectSlot* slot = target->Slot().get();
  return static_cast<int>(
      std::count_if(_timing.begin(), _timing.end(), [&](const TweenTiming& h) { return !h.Dead() && h.slot == slot; }));
}

void TweenManager::Clear() {
  _timing.clear();
  _tweens.clear();
  // The groups go without a write to their transforms, so a shaken transform keeps the position it
  // has at this moment.
  _shakeGroups.clear();
  _shakeIds.clear();
  _deadCount = 0;
}

// ---- shakes ----

uint64_t TweenManager::AddShake(Transform* transform, float durationSeconds, std::vector<Vector3> path, bool snapping) {
  int group = GroupFor(transform);
  TweenRecord& t = Add(TweenKind::Shake, transform, durationSeconds);
  // The path points are evenly spaced in progress; a linear ease makes them evenly spaced in time
  // as well.
  t.ease = Ease::Linear;
  TweenExtra& x = t.Extra();
  x.path = std::move(path);
  x.snapping = snapping;
  x.group = group;
  // Lets GroupOffset walk the shakes alone rather than every tween. Ids of ended shakes are
  // dropped in ApplyShakes.
  _shakeIds.push_back(t.id);
  return t.id;
}

int TweenManager::GroupFor(Transform* transform) {
  int freeSlot = -1;
  for (size_t g = 0; g < _shakeGroups.size(); ++g) {
    const ShakeGroup& s = _shakeGroups[g];
    if (s.inUse && s.transform.Get() == transform) return static_cast<int>(g);
    // Remembers the first free entry but keeps looking, as the transform may already have a group
    // further on. Freed groups are reused, not erased, because each shake's record stores its
    // group by index.
    if (!s.inUse && freeSlot < 0) freeSlot = static_cast<int>(g);
  }
  if (freeSlot < 0) {
    freeSlot = static_cast<int>(_shakeGroups.size());
    _shakeGroups.emplace_back();
  }
  ShakeGroup& s = _shakeGroups[static_cast<size_t>(freeSlot)];
  s = ShakeGroup{};
  s.transform = transform;
  s.inUse = true;
  return freeSlot;
}

Vector3 TweenManager::GroupOffset(int group, int* count) const {
  Vector3 sum;
  int n = 0;
  for (uint64_t id : _shakeIds) {
    size_t i = IndexOf(id);
    // IndexOf leaves out ended shakes, so their last offset no longer counts. Live offsets of (1,
    // 0, 0) and (0, 2, 0) give (1, 2, 0) and a count of 2.
    if (i >= _tweens.size() || _tweens[i].extra->group != group) continue;
    sum += _tweens[i].extra->offset;
    ++n;
  }
  // The count tells a group without live shakes from one whose offsets happen to cancel out.
  if (count) *count = n;
  return sum;
}

void TweenManager::RestoreShakeBases() {
  for (ShakeGroup& s : _shakeGroups) {
    if (!s.inUse) continue;
    Transform* tr = s.transform.Get();
    if (!tr) {
      s = ShakeGroup{};
      continue;
    }
    // Moved by someone else since: that placement is the new base.
    if (s.applied && tr->localPosition() == s.left) tr->SetLocalPosition(s.base);
    // Cleared in either case: the current position is now free of offsets, whether put back here
    // or set by someone else.
    s.applied = false;
  }
}

void TweenManager::ApplyShakes() {
  std::erase_if(_shakeIds, [this](uint64_t id) { return IndexOf(id) >= _tweens.size(); });
  for (size_t g = 0; g < _shakeGroups.size(); ++g) {
    ShakeGroup& s = _shakeGroups[g];
    if (!s.inUse) continue;
    Transform* tr = s.transform.Get();
    int count = 0;
    Vector3 offset = GroupOffset(static_cast<int>(g), &count);
    // No write is needed to end the group, since RestoreShakeBases took the last offset off at the
    // start of this step.
    if (!tr || count == 0) {
      s = ShakeGroup{};
      continue;
    }
    s.base = tr->localPosition();
    tr->SetLocalPosition(s.base + offset);
    // Read back from the transform instead of reusing the sum, because later checks compare with
    // it exactly and the transform may not return the very same floats.
    s.left = tr->localPosition();
    s.applied = true;
  }
}

void TweenManager::ReapplyGroup(int group) {
  // A record that was never given a group holds -1.
  if (group < 0 || static_cast<size_t>(group) >= _shakeGroups.size()) return;
  ShakeGroup& s = _shakeGroups[static_cast<size_t>(group)];
  if (!s.inUse) return;
  Transform* tr = s.transform.Get();
  if (!tr) {
    s = ShakeGroup{};
    return;
  }
  int count = 0;
  Vector3 offset = GroupOffset(group, &count);
  if (s.applied) {
    if (tr->localPosition() == s.left) {
      // With a base of 10 and offsets of 1 and 2 the transform stands at 13. When the shake of 2
      // ends it goes to 11, and when the other ends too it goes back to 10.
      tr->SetLocalPosition(count > 0 ? s.base + offset : s.base);
      s.left = tr->localPosition();
    } else {
      // Someone else has moved the transform, so that position stands, and the next step takes it
      // as the base.
      s.applied = false;
    }
  }
  // Frees the entry for GroupFor to reuse, after the base has been put back above.
  if (count == 0) s = ShakeGroup{};
}

}  // namespace Engine
