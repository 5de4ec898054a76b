/*
 * Runs a particle effect in whole microseconds. LateUpdate passes the frame's time to Advance,
 * which first ages and moves the living particles in Simulate, then emits new ones for the stretch
 * of the cycle just crossed. Size and colour over lifetime are put off: Simulate only records how
 * many particles are out of date, and SettleLooks brings them up to date. Whatever changes the
 * playing state or the particle count ends in NoteIdle, which decides whether LateUpdate is
 * needed.
 */
#include "Anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "App/EngineLoop.h"
#include "App/Random.h"
#include "Core/Reflector.h"
#include "Core/Transform.h"
#include "Render/Sprite.h"

namespace Engine {

namespace {
constexpr float GRAVITY = 9.81f;

// Must run after the field of the same value, because reading a plain number there resets the
// range: "startSize": 1 gives a constant, then "startSizeMax": 2 turns it into 1 to 2.
void ReadOldRangeEnd(Reflector& r, std::string_view name, MinMaxFloat& value) {
  std::optional<float> max;
  r.Field(name, max);
  if (max) value.max = *max;
}

// Turns v about the z axis, counter-clockwise for positive degrees: up (0, 1) turned by 90 becomes
// left (-1, 0). z is kept.
Vector3 Rotated(Vector3 v, float degrees) {
  float r = degrees * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void ParticleSystem::Burst::Reflect(Reflector& r) {
  r.Field("time", time);
  r.Field("count", count);
}

void ParticleSystem::Reflect(Reflector& r) {
  r.Field("duration", duration);
  r.Field("looping", looping);
  r.Field("playOnAwake", playOnAwake);
  r.Field("unscaledTime", unscaledTime);
  r.Field("startLifetime", startLifetime);
  r.Field("startSpeed", startSpeed);
  r.Field("startSize", startSize);
  r.Field("startRotation", startRotation);
  r.Field("angularVelocity", angularVelocity);
  if (r.IsReading()) {
    // Content written when a range took two fields ("startSize": 1,
    // "startSizeMax": 2) still reads; nothing writes that form any more.
    ReadOldRangeEnd(r, "startLifetimeMax", startLifetime);
    ReadOldRangeEnd(r, "startSpeedMax", startSpeed);
    ReadOldRangeEnd(r, "startSizeMax", startSize);
    ReadOldRangeEnd(r, "startRotationMax", startRotation);
    ReadOldRangeEnd(r, "angularVelocityMax", angularVelocity);
  }
  r.Field("startColor", startColor);
  r.Field("gravityModifier", gravityModifier);
  r.Field("simulationSpace", simulationSpace);
  r.Field("maxParticles", maxParticles);
  r.Field("rateOverTime", rateOverTime);
  r.Field("bursts", bursts);
  r.Field("shape", shape);
  r.Field("shapeRadius", shapeRadius);
  r.Field("shapeAngle", shapeAngle);
  r.Field("colorOverLifetimeEnabled", colorOverLifetimeEnabled);
  r.Field("colorOverLifetime", colorOverLifetime);
  r.Field("sizeOverLifetimeEnabled", sizeOverLifetimeEnabled);
  r.Field("sizeOverLifetime", sizeOverLifetime);
  r.Field("sprite", sprite);
  r.Field("sortingOrder", sortingOrder);
}

void ParticleSystem::Play() {
  // Tests emission, not _playing, so a one-shot system that has finished emitting can start a new
  // cycle while its old particles are still alive.
  if (_emitting) return;
  _playing = true;
  _emitting = true;
  _cycleUs = 0;
  _cycleStart = true;
  NoteIdle();
}

// Without `clear` the living particles stay, and they keep the system out of idle, so they go on
// moving and ageing until they die.
void ParticleSystem::Stop(bool clear) {
  _playing = false;
  _emitting = false;
  if (clear) Clear();
  NoteIdle();
}

void ParticleSystem::Clear() {
  _particles.clear();
  // SettleLooks indexes the first _staleLooks particles, so the count may not exceed the size of
  // the list.
  _staleLooks = 0;
  NoteIdle();
}

// Not playing and nothing alive: a step would change nothing (emission,
// ageing and the cycle clock all wait for Play or Emit), so the LateUpdate
// pass leaves the system out until then.
void ParticleSystem::NoteIdle() { SetLateUpdateIdle(!_playing && _particles.empty()); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulationSpace == SimulationSpace::World || !transform()) return p.position;
  return transform()->TransformPoint(p.position);
}

void ParticleSystem::EmitOne() {
  // At the limit nothing is drawn from the random generator. Below it, the order of the draws
  // decides what a given random sequence produces, so reordering them changes the effect.
  if (static_cast<int>(_particles.size()) >= maxParticles) return;
  Random& rng = Random::Current();
  Particle p;
  p.lifetimeUs = Clock::ToMicros(startLifetime.Sample(rng));
  if (p.lifetimeUs <= 0) return;
  Vector3 pos, dir{0, 1, 0};
  switch (shape) {
    case Shape::Point: {
      Vector2 d = rng.insideUnitCircle().Normalized();
      dir = d.SqrMagnitude() > 0 ? Vector3(d) : Vector3{0, 1, 0};
      break;
    }
    case Shape::Circle: {
      Vector2 in = rng.insideUnitCircle();
      pos = Vector3(in * shapeRadius);
      Vector2 d = in.Normalized();
      dir = d.SqrMagnitude() > 0 ? Vector3(d) : Vector3{0, 1, 0};
      break;
    }
    case Shape::Cone: {
      // One draw sets both place and direction: along = 0.5 with a shapeAngle of 30 starts half a
      // radius to the right and leans 15 degrees to the right, which is a negative turn in
      // Rotated.
      float along = rng.Range(-1.0f, 1.0f);
      pos = {along * shapeRadius, 0, 0};
      // The direction widens with the distance from the axis, as a cone's does.
      dir = Rotated({0, 1, 0}, -along * shapeAngle);
      break;
    }
  }
  float speed = startSpeed.Sample(rng);
  p.startSize = p.size = startSize.Sample(rng);
  p.rotation = startRotation.Sample(rng);
  p.angularVelocity = angularVelocity.Sample(rng);
  p.startColor = p.color = startColor;
  // A new particle gets its look for age 0 here, because one emitted after Simulate lies outside
  // the range that SettleLooks updates.
  if (colorOverLifetimeEnabled) p.color = p.startColor * colorOverLifetime.Evaluate(0);
  if (sizeOverLifetimeEnabled) p.size = p.startSize * sizeOverLifetime.Evaluate(0);
  // In world space the transform is applied once, at birth, so moving the system later leaves this
  // particle's path alone.
  if (simulationSpace == SimulationSpace::World && transform()) {
    p.position = transform()->TransformPoint(pos);
    p.velocity = transform()->TransformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  _particles.push_back(p);
  NoteIdle();
}

void ParticleSystem::Simulate(int64_t dtUs) {
  if (dtUs <= 0) return;
  float dt = static_cast<float>(Clock::ToSeconds(dtUs));
  // A particle is removed as soon as its age reaches its lifetime, before it would be moved.
  std::erase_if(_particles, [dtUs](Particle& p) {
    p.ageUs += dtUs;
    return p.ageUs >= p.lifetimeUs;
  });
  for (Particle& p : _particles) {
    // Velocity changes before position, so gravity counts from the first step: with a modifier of
    // 1 and dt = 0.1, a resting particle gets -0.981 and drops 0.0981.
    p.velocity.y -= gravityModifier * GRAVITY * dt;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  // Covers the survivors only. Later emissions are appended behind them, so the out-of-date
  // particles are exactly the first _staleLooks.
  _staleLooks = _particles.size();
}

// Several steps between two calls cost one evaluation per particle, as only the present age
// counts. The segments stored in each particle let the next lookup start where this one ended.
void ParticleSystem::SettleLooks() const {
  for (size_t i = 0; i < _staleLooks; ++i) {
    Particle& p = _particles[i];
    float age = p.NormalizedAge();
    p.size = sizeOverLifetimeEnabled ? p.startSize * sizeOverLifetime.Evaluate(age, p.sizeSegment) : p.startSize;
    p.color = colorOverLifetimeEnabled ? p.startColor * colorOverLifetime.Evaluate(age, p.colorSegment, p.alphaSegment)
                                       : p.startColor;
  }
  _staleLooks = 0;
}

// Emits for the time after fromUs up to and including toUs. Leaving out the start keeps a burst on
// the border of two windows from firing twice; withStart lets a burst at time 0 fire when a cycle
// opens.
void ParticleSystem::EmitWindow(int64_t fromUs, int64_t toUs, bool withStart) {
  int64_t durationUs = Clock::ToMicros(duration);
  for (const Burst& b : bursts) {
    int64_t t = Clock::ToMicros(b.time);
    if (t >= durationUs || t > toUs) continue;
    if (t > fromUs || (withStart && t == fromUs)) Emit(b.count);
  }
  if (rateOverTime > 0) {
    // The total due since the cycle began, rounded down; the difference of two totals carries
    // fractions over without storing them. At 10 per second, 0.25 s to 0.35 s gives 3 - 2 = 1
    // particle.
    auto emitted = [&](int64_t us) { return static_cast<int64_t>(std::floor(rateOverTime * Clock::ToSeconds(us))); };
    Emit(static_cast<int>(emitted(toUs) - emitted(fromUs)));
  }
}

void ParticleSystem::Advance(int64_t dtUs) {
  // Comes before emission, so particles born in this step are not aged or moved by it.
  Simulate(dtUs);
  if (_emitting) {
    // At least one microsecond, so that each pass of the loop uses up time even with a duration of
    // 0.
    int64_t durationUs = std::max<int64_t>(1, Clock::ToMicros(duration));
    int64_t remaining = std::max<int64_t>(0, dtUs);
    // A long step may cross several cycles; each gets its own window.
    while (true) {
      // Cuts the step at the end of the cycle: with a duration of 1 s, 0.8 s into it, a looping
      // system splits a step of 0.5 s into 0.8 to 1.0 and then 0 to 0.3.
      int64_t to = std::min(_cycleUs + remaining, durationUs);
      EmitWindow(_cycleUs, to, _cycleStart);
      _cycleStart = false;
      remaining -= to - _cycleUs;
      _cycleUs = to;
      if (_cycleUs < durationUs) break;
      if (!looping) {
        _emitting = false;
        break;
      }
      _cycleUs = 0;
      _cycleStart = true;
      // A step that ends exactly on the border leaves _cycleStart set, so the bursts at time 0
      // fire in the next Advance.
      if (remaining <= 0) break;
    }
  }
  // The system counts as playing until its last particle has died, not just until emission ends.
  if (!_emitting && _particles.empty()) _playing = false;
  NoteIdle();
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

// Clears the particles too, so enabling the system again starts with none left over.
void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::LateUpdate() {
  EngineLoop* e = EngineLoop::Current();
  if (!e) return;
  Advance(unscaledTime ? e->clock.unscaledDeltaUs : e->clock.deltaUs);
}

}  // namespace Engine
