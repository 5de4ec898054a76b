/*
 * Draws every number from one generator, so the order and count of calls shape all later results.
 */
#include "App/Random.h"

#include <cmath>

#include "App/EngineLoop.h"

namespace Engine {

int Random::Range(int min, int maxExclusive) {
  // An empty range returns without drawing, leaving the sequence where it was.
  if (maxExclusive <= min) return min;
  // The distribution includes both ends, hence the -1: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int64_t> d(min, static_cast<int64_t>(maxExclusive) - 1);
  return static_cast<int>(d(_gen));
}

float Random::value() {
  // 24 bits give every float in [0, 1] on the grid of 2^-24, both ends included.
  constexpr uint64_t STEPS = 1u << 24;
  return static_cast<float>(_gen() % (STEPS + 1)) / static_cast<float>(STEPS);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

// Draws from the enclosing square until a point falls inside the circle, about 79% of tries, so
// the number of draws varies.
Vector2 Random::insideUnitCircle() {
  while (true) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::insideUnitSphere() {
  while (true) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  while (true) {
    Vector3 p = insideUnitSphere();
    // Points within about 0.001 of the centre are redrawn, since too short a vector has no
    // dependable direction to normalise.
    if (p.SqrMagnitude() > 1e-6f) return p.Normalized();
  }
}

Random& Random::Current() {
  if (EngineLoop* e = EngineLoop::Current()) return e->random();
  static Random fallback;
  return fallback;
}

}  // namespace Engine
