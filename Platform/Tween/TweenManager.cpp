#include "Tween/TweenManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "App/Debug.h"
#include "Tween/CounterText.h"

namespace Engine {

namespace {

// Ids are unique across engines, so a handle kept from an engine that has
// been torn down never finds a tween of the next one.
uint64_t NextTweenId() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}

int64_t DurationToMicros(float seconds) {
  if (!(seconds > 0)) return 0;  // negative and NaN: instant
  return Clock::ToMicros(seconds);
}

float& Axis(Vector3& v, uint8_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

Transform* TransformOf(const TweenRecord& t) { return static_cast<Transform*>(t.TargetObject()); }

// Height above the straight path after progress p of numJumps equal arcs.
float JumpHeight(float p, float power, int numJumps) {
  if (power == 0 || p <= 0 || p >= 1) return 0;
  float s = p * static_cast<float>(numJumps);
  float f = s - std::floor(s);
  return power * 4 * f * (1 - f);
}

Vector3 ShakeOffset(const TweenExtra& x, float p) {
  const auto& path = x.path;
  if (path.size() < 2 || p <= 0 || p >= 1) return {};
  float s = p * static_cast<float>(path.size() - 1);
  auto k = std::min(static_cast<size_t>(s), path.size() - 2);
  Vector3 v = Vector3::Lerp(path[k], path[k + 1], s - static_cast<float>(k));
  if (x.snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
  return v;
}

}  // namespace

TweenManager::TweenManager(const Clock& clock) : _clock(clock) {}

TweenManager::~TweenManager() = default;

TweenRecord& TweenManager::Add(TweenKind kind, Object* target, float durationSeconds) {
  TweenRecord& t = _tweens.emplace_back();
  t.id = NextTweenId();
  t.kind = kind;
  if (target) t.target = target->Slot();
  t.durationUs = DurationToMicros(durationSeconds);
  t.startUs = Now(TimeKind::Game);
  return t;
}

size_t TweenManager::IndexOf(uint64_t id) const {
  // Nearly every lookup is the chaining right after creation: try the back first.
  if (!_tweens.empty() && _tweens.back().id == id) return _tweens.size() - 1;
  auto it =
      std::lower_bound(_tweens.begin(), _tweens.end(), id, [](const TweenRecord& t, uint64_t v) { return t.id < v; });
  return it != _tweens.end() && it->id == id ? static_cast<size_t>(it - _tweens.begin()) : _tweens.size();
}

TweenRecord* TweenManager::Find(uint64_t id) {
  size_t i = IndexOf(id);
  return i < _tweens.size() && !_tweens[i].dead ? &_tweens[i] : nullptr;
}

const TweenRecord* TweenManager::Find(uint64_t id) const {
  size_t i = IndexOf(id);
  return i < _tweens.size() && !_tweens[i].dead ? &_tweens[i] : nullptr;
}

void TweenManager::SetDelay(TweenRecord& t, float seconds) {
  int64_t delay = DurationToMicros(seconds);
  t.startUs += delay - t.delayUs;
  t.delayUs = delay;
}

void TweenManager::SetTimeKind(TweenRecord& t, TimeKind kind) {
  if (t.time == kind) return;
  // Keep the time already spent since creation, measured on the old clock.
  int64_t sinceCreated = Now(t.time) - (t.startUs - t.delayUs);
  t.time = kind;
  t.startUs = Now(kind) - sinceCreated + t.delayUs;
}

void TweenManager::SetFrom(TweenRecord& t, std::optional<TweenValue> start) {
  if (t.kind == TweenKind::Shake || t.kind == TweenKind::Counter) {
    Debug::LogWarning("Tween: From is not available for shakes and counters", t.TargetObject());
    return;
  }
  if (t.target && !t.target->target) return;
  if (start) {
    t.from = *start;
    if (t.relative) t.to = {t.from.x + t.to.x, t.from.y + t.to.y, t.from.z + t.to.z, t.from.w + t.to.w};
    t.relative = false;
  } else {
    TweenValue current = Read(t);
    t.from =
        t.relative ? TweenValue{current.x + t.to.x, current.y + t.to.y, current.z + t.to.z, current.w + t.to.w} : t.to;
    t.to = current;
    t.relative = false;
  }
  t.fromSet = true;
  t.started = true;
  Write(t, 0);
}

TweenValue TweenManager::Read(const TweenRecord& t) const {
  switch (t.kind) {
    case TweenKind::FloatPointer: return TweenValue::Of(*t.value);
    case TweenKind::Float: return TweenValue::Of(t.extra->getFloat());
    case TweenKind::Vector3: return TweenValue::Of(t.extra->getVector3());
    case TweenKind::Color: return TweenValue::Of(t.extra->getColor());
    case TweenKind::Position:
    case TweenKind::Jump: return TweenValue::Of(TransformOf(t)->position());
    case TweenKind::LocalPosition:
    case TweenKind::LocalJump: return TweenValue::Of(TransformOf(t)->localPosition);
    case TweenKind::PositionAxis: {
      Vector3 p = TransformOf(t)->position();
      return TweenValue::Of(Axis(p, t.axis));
    }
    case TweenKind::LocalPositionAxis: {
      Vector3 p = TransformOf(t)->localPosition;
      return TweenValue::Of(Axis(p, t.axis));
    }
    case TweenKind::Scale: return TweenValue::Of(TransformOf(t)->localScale);
    case TweenKind::Shake:
    case TweenKind::Counter: break;
  }
  return {};
}

void TweenManager::Write(TweenRecord& t, float eased) {
  switch (t.kind) {
    case TweenKind::FloatPointer: *t.value = TweenValue::Lerp(t.from, t.to, eased).x; return;
    case TweenKind::Float: t.extra->setFloat(TweenValue::Lerp(t.from, t.to, eased).x); return;
    case TweenKind::Vector3: t.extra->setVector3(TweenValue::Lerp(t.from, t.to, eased).AsVector3()); return;
    case TweenKind::Color: t.extra->setColor(TweenValue::Lerp(t.from, t.to, eased).AsColor()); return;
    case TweenKind::Position: TransformOf(t)->SetPosition(TweenValue::Lerp(t.from, t.to, eased).AsVector3()); return;
    case TweenKind::LocalPosition:
      TransformOf(t)->localPosition = TweenValue::Lerp(t.from, t.to, eased).AsVector3();
      return;
    case TweenKind::PositionAxis: {
      Transform* tr = TransformOf(t);
      Vector3 p = tr->position();
      Axis(p, t.axis) = TweenValue::Lerp(t.from, t.to, eased).x;
      tr->SetPosition(p);
      return;
    }
    case TweenKind::LocalPositionAxis:
      Axis(TransformOf(t)->localPosition, t.axis) = TweenValue::Lerp(t.from, t.to, eased).x;
      return;
    case TweenKind::Scale: TransformOf(t)->localScale = TweenValue::Lerp(t.from, t.to, eased).AsVector3(); return;
    case TweenKind::Jump:
    case TweenKind::LocalJump: {
      Vector3 p = TweenValue::Lerp(t.from, t.to, eased).AsVector3();
      p.y += JumpHeight(eased, t.extra->jumpPower, t.extra->numJumps);
      if (t.kind == TweenKind::Jump)
        TransformOf(t)->SetPosition(p);
      else
        TransformOf(t)->localPosition = p;
      return;
    }
    case TweenKind::Shake: t.extra->offset = ShakeOffset(*t.extra, eased); return;
    case TweenKind::Counter: {
      TweenExtra& x = *t.extra;
      double from = x.counterFrom;
      double to = x.counterTo;
      double v = eased == 1 ? to : eased == 0 ? from : from + (to - from) * static_cast<double>(eased);
      v = std::clamp(std::nearbyint(v), static_cast<double>(std::numeric_limits<int>::min()),
                     static_cast<double>(std::numeric_limits<int>::max()));
      auto shown = static_cast<int64_t>(v);
      if (shown == x.shown) return;
      x.shown = shown;
      if (x.setText) x.setText(CounterText::FormatThousands(static_cast<int>(shown)));
      return;
    }
  }
}

void TweenManager::Begin(TweenRecord& t) {
  t.started = true;
  if (t.fromSet || t.kind == TweenKind::Shake || t.kind == TweenKind::Counter) return;
  t.from = Read(t);
  if (t.relative) {
    t.to = {t.from.x + t.to.x, t.from.y + t.to.y, t.from.z + t.to.z, t.from.w + t.to.w};
    t.relative = false;
  }
}

float TweenManager::FinalProgress(const TweenRecord& t) const {
  // A yoyo with an even number of loops ends back where it began.
  return t.loopType == LoopType::Yoyo && t.loops % 2 == 0 ? 0.0f : 1.0f;
}

void TweenManager::Update(const Clock& clock) {
  _updating = true;
  if (!_shakeGroups.empty()) RestoreShakeBases();
  const int64_t game = clock.timeUs;
  const int64_t real = clock.unscaledTimeUs;
  // Tweens added by completions join this pass (at their own elapsed time of
  // zero), hence the size read on every round.
  for (size_t i = 0; i < _tweens.size(); ++i) {
    TweenRecord& t = _tweens[i];
    if (t.dead) continue;
    if (t.target && !t.target->target) {
      MarkDead(t);  // the target was destroyed: no callbacks, no writes
      continue;
    }
    const int64_t elapsed = (t.time == TimeKind::Game ? game : real) - t.startUs;
    if (elapsed < 0) continue;
    // The common case, without a call or a branch on loops.
    if (t.kind == TweenKind::FloatPointer && t.started && elapsed < t.durationUs && t.loops == 1) {
      float p = static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(t.durationUs));
      float e = Evaluate(t.ease, p);
      *t.value = t.from.x + (t.to.x - t.from.x) * e;
      continue;
    }
    Advance(i, elapsed);
  }
  if (!_shakeGroups.empty()) ApplyShakes();
  if (_deadCount > 0) {
    std::erase_if(_tweens, [](const TweenRecord& t) { return t.dead; });
    _deadCount = 0;
  }
  _updating = false;
}

void TweenManager::Advance(size_t index, int64_t elapsed) {
  TweenRecord& t = _tweens[index];
  if (!t.started) Begin(t);
  const int64_t d = t.durationUs;
  if (d <= 0) {
    CompleteAt(index);
    return;
  }
  const int64_t loop = elapsed / d;
  if (t.loops >= 0 && loop >= std::max(t.loops, 1)) {
    CompleteAt(index);
    return;
  }
  float p = static_cast<float>(static_cast<double>(elapsed - loop * d) / static_cast<double>(d));
  if (t.loopType == LoopType::Yoyo && (loop & 1)) p = 1 - p;
  Write(t, Evaluate(t.ease, p));
}

void TweenManager::CompleteAt(size_t index) {
  TweenRecord& t = _tweens[index];
  if (!t.started) Begin(t);
  Write(t, FinalProgress(t));
  Finish(index);
}

void TweenManager::MarkDead(TweenRecord& t) {
  if (t.dead) return;
  t.dead = true;
  ++_deadCount;
  if (t.kind == TweenKind::Shake && !_updating) ReapplyGroup(t.extra->group);
}

void TweenManager::Finish(size_t index) {
  TweenRecord& t = _tweens[index];
  MarkDead(t);
  if (!t.extra || t.extra->onComplete.empty()) return;
  // The callbacks may add tweens (moving the vector), so they are taken out
  // of the record before the first one runs.
  auto callbacks = std::move(t.extra->onComplete);
  for (auto& fn : callbacks)
    if (fn) fn();
}

void TweenManager::Kill(uint64_t id, bool complete) {
  size_t i = IndexOf(id);
  if (i >= _tweens.size() || _tweens[i].dead) return;
  TweenRecord& t = _tweens[i];
  const bool targetAlive = !t.target || t.target->target;
  if (complete && targetAlive && !t.Endless()) {
    CompleteAt(i);
    return;
  }
  MarkDead(t);
}

bool TweenManager::Complete(uint64_t id) {
  size_t i = IndexOf(id);
  if (i >= _tweens.size() || _tweens[i].dead || _tweens[i].Endless()) return false;
  if (_tweens[i].target && !_tweens[i].target->target) {
    MarkDead(_tweens[i]);
    return false;
  }
  CompleteAt(i);
  return true;
}

int TweenManager::Complete(const Object* target) {
  if (!target) return 0;
  const ObjectSlot* slot = target->Slot().get();
  // Only the tweens that exist now: a completion that starts a new tween on
  // the same target leaves that one running.
  const uint64_t last = _tweens.empty() ? 0 : _tweens.back().id;
  int count = 0;
  for (size_t i = 0; i < _tweens.size() && _tweens[i].id <= last; ++i) {
    TweenRecord& t = _tweens[i];
    if (t.dead || t.target.get() != slot || t.Endless()) continue;
    ++count;
    CompleteAt(i);
  }
  return count;
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  const uint64_t last = _tweens.empty() ? 0 : _tweens.back().id;
  int count = complete ? Complete(target) : 0;
  const ObjectSlot* slot = target->Slot().get();
  for (size_t i = 0; i < _tweens.size() && _tweens[i].id <= last; ++i) {
    TweenRecord& t = _tweens[i];
    if (t.dead || t.target.get() != slot) continue;
    ++count;
    MarkDead(t);
  }
  return count;
}

int TweenManager::CountFor(const Object* target) const {
  if (!target) return 0;
  const ObjectSlot* slot = target->Slot().get();
  return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                        [&](const TweenRecord& t) { return !t.dead && t.target.get() == slot; }));
}

void TweenManager::Clear() {
  _tweens.clear();
  _shakeGroups.clear();
  _shakeIds.clear();
  _deadCount = 0;
}

// ---- shakes ----

TweenRecord& TweenManager::AddShake(Transform* transform, float durationSeconds, std::vector<Vector3> path,
                                    bool snapping) {
  int group = GroupFor(transform);
  TweenRecord& t = Add(TweenKind::Shake, transform, durationSeconds);
  t.ease = Ease::Linear;
  TweenExtra& x = t.Extra();
  x.path = std::move(path);
  x.snapping = snapping;
  x.group = group;
  _shakeIds.push_back(t.id);
  return t;
}

int TweenManager::GroupFor(Transform* transform) {
  int freeSlot = -1;
  for (size_t g = 0; g < _shakeGroups.size(); ++g) {
    const ShakeGroup& s = _shakeGroups[g];
    if (s.inUse && s.transform.Get() == transform) return static_cast<int>(g);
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
    const TweenRecord* t = Find(id);
    if (!t || t->extra->group != group) continue;
    sum += t->extra->offset;
    ++n;
  }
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
    if (s.applied && tr->localPosition == s.left) tr->localPosition = s.base;
    s.applied = false;
  }
}

void TweenManager::ApplyShakes() {
  std::erase_if(_shakeIds, [this](uint64_t id) { return Find(id) == nullptr; });
  for (size_t g = 0; g < _shakeGroups.size(); ++g) {
    ShakeGroup& s = _shakeGroups[g];
    if (!s.inUse) continue;
    Transform* tr = s.transform.Get();
    int count = 0;
    Vector3 offset = GroupOffset(static_cast<int>(g), &count);
    if (!tr || count == 0) {
      s = ShakeGroup{};
      continue;
    }
    s.base = tr->localPosition;
    tr->localPosition = s.base + offset;
    s.left = tr->localPosition;
    s.applied = true;
  }
}

void TweenManager::ReapplyGroup(int group) {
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
    if (tr->localPosition == s.left) {
      tr->localPosition = count > 0 ? s.base + offset : s.base;
      s.left = tr->localPosition;
    } else {
      s.applied = false;
    }
  }
  if (count == 0) s = ShakeGroup{};
}

}  // namespace Engine
