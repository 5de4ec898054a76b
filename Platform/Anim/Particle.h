#pragma once

#include <cstdint>

#include "Core/Color.h"
#include "Core/Vector3.h"
#include "Time/Clock.h"

namespace Engine {

// One live particle of a ParticleSystem. The render layer reads position,
// size, color and rotation; the rest is the simulation's.
struct Particle {
  Vector3 position;           // in the system's local space, or world space (ParticleSystem::simulationSpace)
  Vector3 velocity;           // units per second, same space
  float size = 1;             // side length in world units, size over lifetime applied
  Color color;                // start colour × colour over lifetime
  float rotation = 0;         // degrees about the axis out of the screen
  float angularVelocity = 0;  // degrees per second
  float startSize = 1;
  Color startColor;
  int64_t lifetimeUs = 0;
  int64_t ageUs = 0;
  // Where on the over-lifetime curve and gradient the last step sampled.
  int sizeSegment = 0, colorSegment = 0, alphaSegment = 0;

  float startLifetime() const { return static_cast<float>(Clock::ToSeconds(lifetimeUs)); }
  float remainingLifetime() const { return static_cast<float>(Clock::ToSeconds(lifetimeUs - ageUs)); }
  // 0 at birth, 1 at death.
  float NormalizedAge() const {
    return lifetimeUs > 0 ? static_cast<float>(static_cast<double>(ageUs) / static_cast<double>(lifetimeUs)) : 1.0f;
  }
};

}  // namespace Engine
