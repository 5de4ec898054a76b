#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Anim/AnimationBindings.h"
#include "Anim/AnimatorController.h"
#include "Core/Behaviour.h"

namespace Engine {

// Runs an AnimatorController on its game object and the children its clips
// name. Once a frame, in LateUpdate (so triggers set during Update, tweens and
// routines of the frame count at once):
//   1. the state's time advances by the frame's game time × speed × state speed
//      (in whole microseconds, so exit times land on exact frames);
//   2. the first transition whose conditions hold fires, any-state
//      transitions before the state's own: the triggers it tested are
//      consumed and the target state starts at time 0; one transition a frame;
//   3. the current state's clip is sampled at its time and written.
// A transition with hasExitTime waits until the state's normalised time
// reaches exitTime. A state without a clip, or with a clip of length 0,
// counts as one second long. Entering a state puts back the values of
// properties that earlier states animated and this one does not.
//
// Disabling the animator (or its object) resets it to the default state and
// parameter defaults when it is enabled again, unless keepStateOnDisable.
// A missing controller gives one log line; the animator then does nothing.
//
// In a frame nobody draws, a clip's transform and colour tracks need not be
// written at once: the animator marks the bones and sprites and writes their
// pose when one of them is next read or written (PendingPose). Only a clip whose other tracks are
// plain writes waits, and only from poses whose next one does not depend on
// them, so what anyone reads is what an eager write would have left.
class Animator : public Behaviour, private PendingPose {
 public:
  ~Animator() override;

  std::shared_ptr<AnimatorController> controller;
  float speed = 1;
  bool unscaledTime = false;  // advance on real time, through a time scale of 0
  bool keepStateOnDisable = false;

  static int StringToHash(std::string_view name);

  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
  void SetTrigger(int id) { SetTrigger(id, {}); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
  void ResetTrigger(int id) { ResetTrigger(id, {}); }
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
  void SetInteger(int id, int value) { SetInteger(id, value, {}); }
  int GetInteger(std::string_view name) { return GetInteger(StringToHash(name), name); }
  int GetInteger(int id) { return GetInteger(id, {}); }
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name);

  // Jumps to a state (normalised time from 0 to 1 into its clip).
  void Play(std::string_view stateName, float normalizedTime = 0);
  // Back to the initial state: every animated property gets the value it had
  // before the animator first touched it, parameters get their defaults, and
  // the default state starts again.
  void Rebind();

  // These read the state as of now: a controller just assigned is already in its default state.
  std::string GetCurrentStateName();
  bool IsInState(std::string_view stateName);
  // Time in the state over the length of its clip; above 1 once past the end.
  float normalizedTime();
  float stateTime() const;  // seconds

  // Steps 1 to 3 above for `dtUs` microseconds; LateUpdate calls it with the frame's delta.
  void Advance(int64_t dtUs);
  // Whether this frame's transform and colour tracks are still waiting for a reader.
  bool posePending() const { return _pendingClip >= 0; }

  // controller ({ "asset": "Anims/Fighter" }, a .controller.json file), speed,
  // unscaledTime, keepStateOnDisable.
  void Reflect(Reflector& r) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct BoundFloat {
    FloatBinding binding;  // empty for a built-in transform property
    const AnimationCurve* curve;
    int segment = 0;  // the curve's segment at the last sample
    TransformProperty direct = TransformProperty::None;
    Ref<Transform> target;  // with `direct`
    // Written with the transform tracks when the clip waits for a reader: a
    // built-in transform property, or a plain write to an object that can
    // hold a pending pose (a sprite's colour).
    bool waits = false;
    // The last z turn made: a rotation and an angle, and what they gave. A
    // held pose turns a bone to the same angle from the rotation it left,
    // so the result is known without its sine and cosine.
    bool turned = false;
    float turnAngle = 0;
    Quaternion turnFrom, turnTo;
  };
  struct BoundReference {
    ReferenceBinding binding;
    const AnimationClip::ReferenceTrack* track;
    int last = -1;
  };
  struct BoundClip {
    std::vector<BoundFloat> floats;
    // Its transform and colour tracks may wait for a reader: every other
    // float track is a plain write, none turns about x or y, and every z turn
    // keys a curve whose samples are all finite.
    bool canWait = false;
    bool allWait = false;  // and every float track is one that may wait
    std::vector<BoundReference> references;
    std::vector<char> keeps;  // by Default::slot: the defaults this clip overrides
  };
  struct Default {
    std::string key;  // "object id/type/property": defaults are put back in the order of these names
    size_t slot = 0;  // in the order defaults were found
    std::function<void(float)> setFloat;  // a bound property's setter, to put its value back
    float value = 0;
    std::function<void()> restoreReference;
    TransformProperty direct = TransformProperty::None;
    Ref<Transform> target;  // with `direct`
  };

  void SetTrigger(int id, std::string_view name);
  void ResetTrigger(int id, std::string_view name);
  void SetInteger(int id, int value, std::string_view name);
  int GetInteger(int id, std::string_view name);
  // Index of the parameter, or -1 after one warning per name.
  int Parameter(int id, std::string_view name, AnimatorController::ParameterType type);

  bool EnsureReady() {
    if (_ready && _active == controller) [[likely]]
      return _state >= 0;
    return Prepare();
  }
  bool Prepare();
  // llround(exitTime × the current state's length), as Passes compares it.
  int64_t ExitUs(const AnimatorController::Transition& t) const;
  void ResetParameters();
  void Enter(int state, float normalizedTime);
  bool Passes(const AnimatorController::Transition& t, bool fromAnyState) const;
  bool ConditionsHold(const AnimatorController::Transition& t) const;
  void NoteQuiet();
  // A parameter about to be written: the transitions are tested again.
  Value& Write(int p) {
    _quiet = false;
    return _values[static_cast<size_t>(p)];
  }
  void Fire(const AnimatorController::Transition& t);
  int64_t LengthUs(int state) const;
  BoundClip& Bind(int clip);
  void Apply();
  // The clip's tracks at local time `t`: those that may wait, the others, or both.
  void WriteTracks(BoundClip& bound, float t, bool waiting, bool others);
  // Whether the clip's transform tracks may wait from the pose its bones are in now.
  bool CanWait(BoundClip& bound) const;
  // Sprite swaps: a track's key switches only when the time reaches another.
  void ApplyReferences(BoundClip& bound, float t);
  // What a waiting track writes, while it lives.
  static PoseTarget* WaitTarget(const BoundFloat& f);
  void Settle() override;
  // The default named `key`, made when new (`added`), and marked as one `bound` overrides.
  Default& DefaultFor(std::string_view key, BoundClip& bound, bool& added);
  std::string_view DefaultKey(const GameObject& go, std::string_view suffix);
  void PutBack(Default& d);
  // Every default, or all but those `except` overrides.
  void RestoreDefaults(const BoundClip* except);
  void WarnOnce(const std::string& message);
  GameObject* Target(const std::string& path) const;

  std::shared_ptr<AnimatorController> _active;  // the controller the state below belongs to
  bool _ready = false;
  bool _needsReset = false;
  int _state = -1;
  int64_t _stateUs = 0;
  std::vector<Value> _values;
  // The last test of the transitions found none that can pass before the
  // state's time reaches _quietUntilUs with the parameters as they are.
  bool _quiet = false;
  int64_t _quietUntilUs = 0;
  std::vector<std::optional<BoundClip>> _bound;  // by clip index
  // Sorted by key. Each is its own allocation: a restore's hooks may bind a
  // clip (adding defaults) while a default is being put back.
  std::vector<std::unique_ptr<Default>> _defaults;
  uint64_t _defaultsAdded = 0;  // ever, to tell that a restore's hooks added some
  std::set<std::string> _warned;
  std::string _keyScratch;  // DefaultKey's
  // The clip whose waiting tracks are to be written at _pendingTime; -1 when none is.
  int _pendingClip = -1;
  float _pendingTime = 0;
  std::shared_ptr<PoseLink> _poseLink;
};

}  // namespace Engine
