#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Anim/AnimationCurve.h"
#include "Anim/Gradient.h"
#include "Anim/MinMaxFloat.h"
#include "Anim/Particle.h"
#include "Core/Behaviour.h"
#include "Core/Color.h"
#include "Core/ReflectEnum.h"

namespace Engine {

class Sprite;

// Emits and moves simple particles; the render layer draws them.
//
// For the render layer: draw every entry of particles() as `sprite` (a
// white square when empty), centred on WorldPosition(p), p.size world units
// wide and high, turned p.rotation degrees, tinted p.color, ordered by
// sortingOrder like a SpriteRenderer. The array holds only live particles,
// oldest first. It is filled in LateUpdate and stays the same until the next.
//
// Each LateUpdate, over the frame's game time:
//   1. live particles age, and die once their age reaches their lifetime;
//      the others fall by gravityModifier × 9.81 units/s² along -y of the
//      simulation space, move, turn, and get size and colour over lifetime;
//   2. while emitting, the cycle clock advances: bursts whose time falls in
//      the step (a burst at 0 at the start of each cycle) and rateOverTime
//      (floor(rate × t) particles by cycle time t) emit new particles, which
//      start at age 0 and move from the next frame on.
// After `duration` the cycle starts again when looping; otherwise emission
// ends, and isPlaying() turns false once the last particle has died.
// Random draws come from the engine's Random::Current(), in a fixed order,
// so the same seed gives the same particles.
class ParticleSystem : public Behaviour {
 public:
  enum class Shape { Point, Circle, Cone };
  enum class SimulationSpace { Local, World };
  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 0;
    void Reflect(Reflector& r);
  };

  // Main
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  bool unscaledTime = false;
  MinMaxFloat startLifetime = 5.0f;
  MinMaxFloat startSpeed = 5.0f;
  MinMaxFloat startSize = 1.0f;
  MinMaxFloat startRotation = 0.0f;    // degrees
  MinMaxFloat angularVelocity = 0.0f;  // degrees per second
  Color startColor = Color::White();
  float gravityModifier = 0;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;
  // Emission
  float rateOverTime = 10;
  std::vector<Burst> bursts;
  // Shape: a point; a circle (from inside it, outwards); a cone along +y
  // (from a base of half-width radius, within angle degrees of the axis).
  Shape shape = Shape::Cone;
  float shapeRadius = 1;
  float shapeAngle = 25;
  // Over lifetime, by normalised age
  bool colorOverLifetimeEnabled = false;
  Gradient colorOverLifetime;
  bool sizeOverLifetimeEnabled = false;
  AnimationCurve sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
  // Drawing
  std::shared_ptr<Sprite> sprite;
  int sortingOrder = 0;

  // Starts a cycle from 0; does nothing while already emitting.
  void Play();
  // Ends emission; live particles run out unless `clear`.
  void Stop(bool clear = false);
  void Clear();
  // `count` particles now, playing or not.
  void Emit(int count);

  bool isPlaying() const { return _playing; }
  bool isEmitting() const { return _emitting; }
  bool IsAlive() const { return !_particles.empty(); }
  float time() const { return static_cast<float>(Clock::ToSeconds(_cycleUs)); }

  const std::vector<Particle>& particles() const {
    SettleLooks();
    return _particles;
  }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  Vector3 WorldPosition(const Particle& p) const;

  // Steps 1 and 2 for `dtUs` microseconds; LateUpdate calls it with the frame's delta.
  void Advance(int64_t dtUs);

  // Every field above.
  void Reflect(Reflector& r) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Simulate(int64_t dtUs);
  // Emits for the cycle window (fromUs, toUs], or [fromUs, toUs] when `withStart`.
  void EmitWindow(int64_t fromUs, int64_t toUs, bool withStart);
  void EmitOne();
  // Size and colour over lifetime for the particles aged since they were
  // last worked out. Only what reads particles() sees a particle's look, and
  // a headless run reads none, so the look is worked out on the first read
  // after a step rather than at every step: the same formula at the same
  // age, so the same values.
  void SettleLooks() const;
  void NoteIdle();

  mutable std::vector<Particle> _particles;
  // The first _staleLooks particles have aged since their look was set (the
  // ones emitted since the last step come after them, looked at age 0).
  mutable size_t _staleLooks = 0;
  int64_t _cycleUs = 0;
  bool _cycleStart = true;  // the next window includes its start
  bool _playing = false;
  bool _emitting = false;
};

template <>
struct ReflectEnum<ParticleSystem::Shape> {
  static constexpr std::pair<ParticleSystem::Shape, std::string_view> names[] = {
      {ParticleSystem::Shape::Point, "Point"},
      {ParticleSystem::Shape::Circle, "Circle"},
      {ParticleSystem::Shape::Cone, "Cone"}};
};
template <>
struct ReflectEnum<ParticleSystem::SimulationSpace> {
  static constexpr std::pair<ParticleSystem::SimulationSpace, std::string_view> names[] = {
      {ParticleSystem::SimulationSpace::Local, "Local"}, {ParticleSystem::SimulationSpace::World, "World"}};
};

}  // namespace Engine
