#pragma once

#include <cstdint>
#include <random>

#include "Core/Vector2.h"
#include "Core/Vector3.h"

namespace Engine {

// The engine's one random source. Same seed and same input: same game.
class Random {
 public:
  explicit Random(uint64_t seed = 12345) : _gen(seed) {}
  void InitState(uint64_t seed) { _gen.seed(seed); }

  // [min, maxExclusive); min when max <= min.
  int Range(int min, int maxExclusive);
  // [min, max], both included.
  float Range(float min, float max);
  float value();  // [0, 1]
  Vector2 insideUnitCircle();
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();

  // The running engine's source (a fixed-seed one without an engine).
  static Random& Current();

 private:
  std::mt19937_64 _gen;
};

}  // namespace Engine
