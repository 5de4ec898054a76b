#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Core/Color.h"
#include "Core/Vector3.h"

namespace Engine {

// The parts of a tween that most tweens never need; allocated on demand so a
// plain float tween stays small and touches one cache line or two per frame.
struct TweenExtra {
  std::vector<std::function<void()>> onComplete;
  // Told once when the tween ends for any reason (true: it completed). For
  // the engine's own waiters: they only take note, they run no game code.
  std::vector<std::function<void(bool completed)>> onEnd;

  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<Vector3()> getVector3;
  std::function<void(Vector3)> setVector3;
  std::function<Color()> getColor;
  std::function<void(Color)> setColor;

  // Jump
  float jumpPower = 0;
  int numJumps = 1;

  // Shake: offsets at evenly spaced moments, starting and ending at zero.
  std::vector<Vector3> path;
  Vector3 offset;
  bool snapping = false;
  int group = -1;

  // Counter
  int counterFrom = 0;
  int counterTo = 0;
  int64_t shown = INT64_MIN;
  std::function<void(const std::string&)> setText;
};

}  // namespace Engine
