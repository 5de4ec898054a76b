#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Core/Ref.h"
#include "Core/Transform.h"
#include "Time/Clock.h"
#include "Tween/TweenRecord.h"
#include "Tween/TweenTiming.h"

namespace Engine {

// Runs every tween of one engine in the frame's tween step. Build tweens with
// the Tweens functions and steer them through their TweenHandle; this class
// is the storage and the clockwork behind both.
//
// Tweens sit in two parallel vectors in creation order (the timing every
// frame reads, and the rest), so tweens that finish in the same frame run
// their completions in the order they were started. Entries are never moved
// while callbacks run: a finished or killed tween is only marked dead, and
// the vectors are compacted once at the end of the step. That makes starting,
// killing and completing tweens from inside a completion safe.
//
// Timing: a tween's start is the clock reading when it was created plus its
// delay, in integer microseconds on its clock (game or real). In each step it
// is placed at (clock − start) exactly, so it completes in the first frame
// whose clock has reached start + delay + duration × loops, and a routine
// waiting the same length from the same frame resumes later in that frame.
// The start value is read when the tween first runs after its delay.
//
// Shakes are offsets on a transform's local position, shared by every shake
// of that transform: at the start of the step the offsets of last frame are
// taken off (when nothing else moved the transform since), the other tweens
// run on the clean position, and the sum of the new offsets is put back at the
// end. Moves and overlapping shakes therefore never leave it displaced.
class TweenManager {
 public:
  explicit TweenManager(const Clock& clock);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The frame's tween step.
  void Update(const Clock& clock);
  // Drops every tween without running anything; the engine shuts down.
  void Clear();

  // A new tween on `target` (may be nullptr) lasting `durationSeconds`,
  // starting now. The reference is valid until the next tween is added.
  TweenRecord& Add(TweenKind kind, Object* target, float durationSeconds);
  // The fast kind: a float owned by `target`.
  uint64_t AddFloat(Object* target, float* value, float end, float durationSeconds);
  // A shake on `transform` along `path` (see Tweens::ShakePosition).
  uint64_t AddShake(Transform* transform, float durationSeconds, std::vector<Vector3> path, bool snapping);

  // Options of one live tween; unknown or finished ids are ignored.
  void SetEase(uint64_t id, Ease ease);
  void SetDelay(uint64_t id, float seconds);
  void SetLoops(uint64_t id, int loops, LoopType type);
  void SetTimeKind(uint64_t id, TimeKind kind);
  void SetRelative(uint64_t id, bool relative);
  // Starts the tween at `start` (or, without one, at its end value, running
  // back to the current value), applied at once.
  void SetFrom(uint64_t id, std::optional<TweenValue> start);
  void AddOnComplete(uint64_t id, std::function<void()> fn);
  // `fn` is told once when the tween ends: completed (true), or killed or
  // orphaned by its target's death (false). It runs inside the tween step
  // or inside the call that ended the tween, so it must only take note.
  // False, and `fn` dropped, when `id` names no live tween.
  bool AddEndWatcher(uint64_t id, std::function<void(bool completed)> fn);
  bool IsActive(uint64_t id) const;

  // Ends one tween where it is (`complete`: at its end, with callbacks).
  void Kill(uint64_t id, bool complete);
  // Jumps to the end and runs the callbacks; false for endless tweens.
  bool Complete(uint64_t id);

  // Every tween of `target` that exists when called; returns how many.
  int Kill(const Object* target, bool complete);
  int Complete(const Object* target);
  int CountFor(const Object* target) const;
  size_t ActiveCount() const { return _tweens.size() - _deadCount; }

  int64_t Now(TimeKind kind) const { return kind == TimeKind::Game ? _clock.timeUs : _clock.unscaledTimeUs; }

 private:
  struct ShakeGroup {
    Ref<Transform> transform;
    Vector3 base;  // local position without the offsets
    Vector3 left;  // local position as the offsets left it
    bool applied = false;
    bool inUse = false;
  };

  size_t IndexOf(uint64_t id) const;  // size() when missing or dead
  // The live tween's index for a change of its options; its fast copy is
  // dropped, to be taken again from the record when it next runs.
  size_t Edit(uint64_t id);
  TimeKind TimeOf(size_t index) const;
  void Advance(size_t index, int64_t elapsedUs);
  void Begin(size_t index);
  TweenValue Read(size_t index) const;
  void Write(size_t index, float eased);
  void CompleteAt(size_t index);
  void RunCompletions(size_t index);
  void MarkDead(size_t index, bool completed = false);
  bool TargetGone(size_t index) const;

  int GroupFor(Transform* transform);
  void RestoreShakeBases();
  void ApplyShakes();
  void ReapplyGroup(int group);
  Vector3 GroupOffset(int group, int* count) const;

  const Clock& _clock;
  std::vector<TweenTiming> _timing;
  std::vector<TweenRecord> _tweens;
  std::vector<ShakeGroup> _shakeGroups;
  std::vector<uint64_t> _shakeIds;
  size_t _deadCount = 0;
  uint64_t _seenDeaths = 0;  // Object::TweenTargetDeaths() when the targets were last all checked
  bool _updating = false;
};

}  // namespace Engine
