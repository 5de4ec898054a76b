/*
 * Turns each request to animate something into a tween held by the running engine's manager, and
 * hands back a handle built from its id. A starter first passes ManagerFor, which logs and yields
 * nullptr when a needed argument is missing or no engine runs; the caller then returns an empty
 * handle. Otherwise the manager adds a record, and the starter fills in the end value and whatever
 * its kind needs. Float pointers and shakes go through manager calls of their own that return the
 * id directly. Stopping and counting skip ManagerFor, so without an engine they return 0 and log
 * nothing.
 */
#include "Tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "App/Random.h"
#include "Tween/TweenManager.h"

namespace Engine {

namespace {

// The caller works out `given` from its own arguments. It is tested before the engine, so a
// missing argument is the error reported even when no engine is running either.
TweenManager* ManagerFor(const char* what, bool given, const char* missing = "no target") {
  if (!given) {
    Debug::LogError(std::string("Tweens::") + what + ": " + missing);
    return nullptr;
  }
  EngineLoop* engine = EngineLoop::Current();
  if (!engine) {
    Debug::LogError(std::string("Tweens::") + what + ": no engine is running");
    return nullptr;
  }
  return &engine->tweens();
}

// Shared by the move and scale starters. Only the end value is stored; `fromSet` stays as Add left
// it, so the start value is not decided here.
TweenHandle Start(const char* what, Transform* transform, TweenKind kind, TweenValue end, float duration,
                  uint8_t axis = 0) {
  TweenManager* m = ManagerFor(what, transform != nullptr);
  if (!m) return {};
  TweenRecord& t = m->Add(kind, transform, duration);
  t.to = end;
  t.axis = axis;
  return TweenHandle(t.id);
}

TweenHandle StartJump(const char* what, Transform* transform, TweenKind kind, Vector3 end, float jumpPower,
                      int numJumps, float duration) {
  TweenManager* m = ManagerFor(what, transform != nullptr);
  if (!m) return {};
  TweenRecord& t = m->Add(kind, transform, duration);
  t.to = TweenValue::Of(end);
  TweenExtra& x = t.Extra();
  x.jumpPower = jumpPower;
  // Zero or a negative count becomes one hop.
  x.numJumps = std::max(numJumps, 1);
  return TweenHandle(t.id);
}

// The swing points of a shake: zero, then one point per swing, then zero
// again. Each swing heads roughly back across the rest position, turned by
// up to the randomness angle, so the offsets stay centred.
std::vector<Vector3> ShakePath(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                               ShakeRandomnessMode mode) {
  // The product is cut to a whole number: vibrato 10 over 0.5 s gives 5 swings, so 6 points with
  // indices 0 and 5 left at zero. The minimum of 2 leaves at least one point off centre, and keeps
  // a zero or negative duration or vibrato from giving an unusable size.
  const int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * std::max(duration, 0.0f)));
  // Half the angle outside Full mode: randomness 90 turns a swing by up to 90 degrees either way
  // in Full, 45 otherwise.
  const float spread = std::clamp(randomness, 0.0f, 180.0f) * (mode == ShakeRandomnessMode::Full ? 1.0f : 0.5f);
  Random& random = Random::Current();
  std::vector<Vector3> path(static_cast<size_t>(swings) + 1);
  float angle = random.Range(0.0f, 360.0f);
  for (int k = 1; k < swings; ++k) {
    // The first swing keeps the random starting angle; later ones build on the one before. The
    // angle may grow past 360, which the sine and cosine below don't mind.
    if (k > 1) angle += 180 + random.Range(-spread, spread);
    const float reach = mode == ShakeRandomnessMode::Full ? random.Range(0.5f, 1.0f) : 1.0f;
    // Falls in a straight line towards the closing zero: with 5 swings the four inner points get
    // 0.8, 0.6, 0.4 and 0.2.
    const float envelope = fadeOut ? static_cast<float>(swings - k) / static_cast<float>(swings) : 1.0f;
    const float rad = angle * std::numbers::pi_v<float> / 180;
    // A number is drawn for z only when z shakes, so the strength's z also changes which random
    // numbers later swings receive.
    Vector3 dir{std::cos(rad), std::sin(rad), strength.z != 0 ? random.Range(-1.0f, 1.0f) : 0.0f};
    path[static_cast<size_t>(k)] = Vector3::Scale(dir, strength) * (reach * envelope);
  }
  return path;
}

}  // namespace

TweenHandle Tweens::Move(Transform* t, Vector3 end, float duration) {
  return Start("Move", t, TweenKind::Position, TweenValue::Of(end), duration);
}
TweenHandle Tweens::MoveX(Transform* t, float end, float duration) {
  return Start("MoveX", t, TweenKind::PositionAxis, TweenValue::Of(end), duration, 0);
}
TweenHandle Tweens::MoveY(Transform* t, float end, float duration) {
  return Start("MoveY", t, TweenKind::PositionAxis, TweenValue::Of(end), duration, 1);
}
// A single-axis end sits in the x component of `to` whichever axis moves, and `axis` picks the
// coordinate: MoveZ to 5 stores {5, 0, 0, 0} with axis 2.
TweenHandle Tweens::MoveZ(Transform* t, float end, float duration) {
  return Start("MoveZ", t, TweenKind::PositionAxis, TweenValue::Of(end), duration, 2);
}
TweenHandle Tweens::LocalMove(Transform* t, Vector3 end, float duration) {
  return Start("LocalMove", t, TweenKind::LocalPosition, TweenValue::Of(end), duration);
}
TweenHandle Tweens::LocalMoveX(Transform* t, float end, float duration) {
  return Start("LocalMoveX", t, TweenKind::LocalPositionAxis, TweenValue::Of(end), duration, 0);
}
TweenHandle Tweens::LocalMoveY(Transform* t, float end, float duration) {
  return Start("LocalMoveY", t, TweenKind::LocalPositionAxis, TweenValue::Of(end), duration, 1);
}
TweenHandle Tweens::LocalMoveZ(Transform* t, float end, float duration) {
  return Start("LocalMoveZ", t, TweenKind::LocalPositionAxis, TweenValue::Of(end), duration, 2);
}

TweenHandle Tweens::Jump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration) {
  return StartJump("Jump", t, TweenKind::Jump, end, jumpPower, numJumps, duration);
}
TweenHandle Tweens::LocalJump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration) {
  return StartJump("LocalJump", t, TweenKind::LocalJump, end, jumpPower, numJumps, duration);
}

TweenHandle Tweens::Scale(Transform* t, Vector3 end, float duration) {
  return Start("Scale", t, TweenKind::Scale, TweenValue::Of(end), duration);
}
TweenHandle Tweens::Scale(Transform* t, float end, float duration) {
  return Start("Scale", t, TweenKind::Scale, TweenValue::Of(Vector3{end, end, end}), duration);
}

TweenHandle Tweens::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                                  bool snapping, bool fadeOut, ShakeRandomnessMode mode) {
  // Zero strength on z keeps the shake in the x-y plane.
  return ShakePosition(t, duration, Vector3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut, mode);
}

TweenHandle Tweens::ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                                  bool snapping, bool fadeOut, ShakeRandomnessMode mode) {
  TweenManager* m = ManagerFor("ShakePosition", t != nullptr);
  if (!m) return {};
  // The path is built only once a manager is found, so a rejected call uses up no random numbers.
  return TweenHandle(
      m->AddShake(t, duration, ShakePath(duration, strength, vibrato, randomness, fadeOut, mode), snapping));
}

// Only the value pointer is required; a null target is passed on to the manager.
TweenHandle Tweens::To(Object* target, float* value, float end, float duration) {
  TweenManager* m = ManagerFor("To", value != nullptr, "no value");
  if (!m) return {};
  return TweenHandle(m->AddFloat(target, value, end, duration));
}

TweenHandle Tweens::To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
                       float duration) {
  // Both functions are needed, and one alone is refused before any record is added.
  TweenManager* m = ManagerFor("To", getter && setter, "no getter or setter");
  if (!m) return {};
  TweenRecord& t = m->Add(TweenKind::Float, target, duration);
  t.to = TweenValue::Of(end);
  t.Extra().getFloat = std::move(getter);
  // Extra() on the line before has created the extra, so the pointer can be used directly;
  // swapping the two lines would dereference null.
  t.extra->setFloat = std::move(setter);
  return TweenHandle(t.id);
}

TweenHandle Tweens::To(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       Vector3 end, float duration) {
  TweenManager* m = ManagerFor("To", getter && setter, "no getter or setter");
  if (!m) return {};
  TweenRecord& t = m->Add(TweenKind::Vector3, target, duration);
  t.to = TweenValue::Of(end);
  t.Extra().getVector3 = std::move(getter);
  t.extra->setVector3 = std::move(setter);
  return TweenHandle(t.id);
}

TweenHandle Tweens::To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                       float duration) {
  TweenManager* m = ManagerFor("To", getter && setter, "no getter or setter");
  if (!m) return {};
  TweenRecord& t = m->Add(TweenKind::Color, target, duration);
  t.to = TweenValue::Of(end);
  t.Extra().getColor = std::move(getter);
  t.extra->setColor = std::move(setter);
  return TweenHandle(t.id);
}

TweenHandle Tweens::Counter(Object* target, int from, int to, float duration,
                            std::function<void(const std::string&)> setText) {
  // The cast is needed because std::function converts to bool only explicitly when passed as an
  // argument.
  TweenManager* m = ManagerFor("Counter", static_cast<bool>(setText), "no text setter");
  if (!m) return {};
  TweenRecord& t = m->Add(TweenKind::Counter, target, duration);
  TweenExtra& x = t.Extra();
  // The ends stay out of the record's float `from` and `to`, which can't hold every int:
  // 16,777,217 would become 16,777,216.
  x.counterFrom = from;
  x.counterTo = to;
  x.setText = std::move(setText);
  return TweenHandle(t.id);
}

// A null target stops nothing and returns 0, so tweens started without a target can't be reached
// this way.
int Tweens::Kill(const Object* target, bool complete) {
  EngineLoop* engine = EngineLoop::Current();
  return engine && target ? engine->tweens().Kill(target, complete) : 0;
}

int Tweens::Complete(const Object* target) {
  EngineLoop* engine = EngineLoop::Current();
  return engine && target ? engine->tweens().Complete(target) : 0;
}

// Only a missing engine is answered here; unlike in Kill and Complete, a null target goes on to
// the manager.
int Tweens::TweenCount(const Object* target) {
  EngineLoop* engine = EngineLoop::Current();
  return engine ? engine->tweens().CountFor(target) : 0;
}

}  // namespace Engine
