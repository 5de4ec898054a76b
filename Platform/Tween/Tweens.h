#pragma once

#include <functional>
#include <string>

#include "Core/Color.h"
#include "Core/Object.h"
#include "Core/Transform.h"
#include "Core/Vector3.h"
#include "Tween/ShakeRandomnessMode.h"
#include "Tween/TweenHandle.h"

namespace Engine {

// Starting tweens on the running engine, and stopping them per target. Every
// function returns a weak handle for chaining options; durations are seconds
// of game time unless the handle's SetUpdate(true) says real time. A tween
// belongs to its target: it dies silently (no write, no callback) once the
// target is destroyed. The target is the object given at creation: for the
// transform functions the Transform itself, so Kill(transform) stops them and
// Kill(gameObject) does not. A null transform, value pointer, getter or
// setter logs an error and returns an empty handle.
class Tweens {
 public:
  // World position, and its single axes.
  static TweenHandle Move(Transform* transform, Vector3 end, float duration);
  static TweenHandle MoveX(Transform* transform, float end, float duration);
  static TweenHandle MoveY(Transform* transform, float end, float duration);
  static TweenHandle MoveZ(Transform* transform, float end, float duration);
  // Local position, and its single axes.
  static TweenHandle LocalMove(Transform* transform, Vector3 end, float duration);
  static TweenHandle LocalMoveX(Transform* transform, float end, float duration);
  static TweenHandle LocalMoveY(Transform* transform, float end, float duration);
  static TweenHandle LocalMoveZ(Transform* transform, float end, float duration);
  // Moves to `end` while hopping `numJumps` arcs of `jumpPower` height on y;
  // lands exactly on `end`.
  static TweenHandle Jump(Transform* transform, Vector3 end, float jumpPower, int numJumps, float duration);
  static TweenHandle LocalJump(Transform* transform, Vector3 end, float jumpPower, int numJumps, float duration);
  // Local scale.
  static TweenHandle Scale(Transform* transform, Vector3 end, float duration);
  static TweenHandle Scale(Transform* transform, float end, float duration);

  // An offset on the position that swings `vibrato` times a second within
  // `strength` (a float shakes x and y, a vector each axis by its own
  // amount), each swing turning by up to `randomness` degrees from straight
  // back, fading to nothing with `fadeOut`, on whole units with `snapping`.
  // It adds to whatever else moves the transform and returns it to where it
  // would have been; shakes may overlap. Killing one takes its offset off.
  // The offset is on the local position (the parent's units); the swings are
  // evenly timed (Linear) unless SetEase says otherwise. Directions come from
  // the engine's random source, so a seed repeats a shake.
  static TweenHandle ShakePosition(Transform* transform, float duration, float strength, int vibrato = 10,
                                   float randomness = 90, bool snapping = false, bool fadeOut = true,
                                   ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
  static TweenHandle ShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                                   float randomness = 90, bool snapping = false, bool fadeOut = true,
                                   ShakeRandomnessMode mode = ShakeRandomnessMode::Full);

  // A float owned by `target` (it must live as long as the target does);
  // the fast path, without any indirect call per frame.
  static TweenHandle To(Object* target, float* value, float end, float duration);
  // Any property through a getter and a setter. `target` (may be nullptr)
  // is what the tween belongs to: Kill(target) stops it, and it dies with it.
  static TweenHandle To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
                        float duration);
  static TweenHandle To(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                        Vector3 end, float duration);
  static TweenHandle To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                        float duration);
  // Counts from `from` to `to`, handing each new whole number to `setText`
  // with thousands separators ("1,234").
  static TweenHandle Counter(Object* target, int from, int to, float duration,
                             std::function<void(const std::string&)> setText);

  // Stops every tween of `target` where it is, or (`complete`) completes the
  // ones that can be completed first; returns how many were stopped.
  static int Kill(const Object* target, bool complete = false);
  // Jumps every tween of `target` to its end and runs its callbacks; endless
  // tweens keep running. Returns how many completed.
  static int Complete(const Object* target);
  static int TweenCount(const Object* target);
  static bool IsTweening(const Object* target) { return TweenCount(target) > 0; }
};

}  // namespace Engine
