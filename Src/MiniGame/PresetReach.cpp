/*
 * Finds the attack dots that can be touched without touching an obstacle, by testing points of
 * each dot's disc against the obstacles and the area. ReachableAttackDots repeats this over time
 * when a dot moves, and one free moment is enough for a dot to count.
 */
#include "MiniGame/PresetReach.h"

#include <algorithm>
#include <cmath>

#include "Tween/Ease.h"

namespace InkDojo {

bool PresetReach::IsFree(Engine::Vector2 p, const std::vector<Dot>& dots, const std::optional<Engine::Rect>& area) {
  if (area && !area->Contains(p)) return false;
  // The hit test touches at radius >= distance, so an edge point touches.
  return std::none_of(dots.begin(), dots.end(), [p](const Dot& d) {
    return d.kind == Kind::Obstacle && (p - d.position).SqrMagnitude() <= d.radius * d.radius;
  });
}

Engine::Vector2 PresetReach::Dot::PositionAt(float seconds) const {
  // Also keeps a zero cycle out of the division below.
  if (!(cycle > 0)) return position;
  // A yoyo loop: out in the first cycle, back in the second.
  const float phase = std::fmod(seconds, 2 * cycle) / cycle;
  // The way back is folded onto the way out: with a cycle of 2 s, second 3 gives phase 1.5, folded
  // to 0.5, which is half of `travel`.
  const float along = Engine::Evaluate(Engine::Ease::InOutSine, phase <= 1 ? phase : 2 - phase);
  return position + travel * along;
}

std::vector<size_t> PresetReach::ReachableAttackDots(const std::vector<Dot>& dots,
                                                     const std::optional<Engine::Rect>& area) {
  const bool moving = std::any_of(dots.begin(), dots.end(), [](const Dot& d) { return d.cycle > 0; });
  // 10 s at 30 steps a second gives 300 steps, so 301 moments with time 0; a still preset needs
  // only one.
  const int steps = moving ? static_cast<int>(std::lround(HORIZON / TIME_STEP)) : 0;
  std::vector<bool> found(dots.size(), false);
  std::vector<Dot> now = dots;
  for (int s = 0; s <= steps; ++s) {
    // Every dot is moved before any is tested, so dots and obstacles are compared at the same
    // moment.
    for (size_t i = 0; i < dots.size(); ++i) now[i].position = dots[i].PositionAt(static_cast<float>(s) * TIME_STEP);
    for (size_t i = 0; i < now.size(); ++i)
      if (!found[i]) found[i] = Touchable(i, now, area);
  }
  std::vector<size_t> reachable;
  for (size_t i = 0; i < found.size(); ++i)
    if (found[i]) reachable.push_back(i);
  return reachable;
}

bool PresetReach::Touchable(size_t index, const std::vector<Dot>& dots, const std::optional<Engine::Rect>& area) {
  const Dot& dot = dots[index];
  if (dot.kind != Kind::Attack || dot.radius < 0) return false;
  if (IsFree(dot.position, dots, area)) return true;
  const float step = dot.radius / SAMPLES_PER_RADIUS;
  // A dot of radius 0 has only its centre, which has just failed.
  if (!(step > 0)) return false;
  for (int gx = -SAMPLES_PER_RADIUS; gx <= SAMPLES_PER_RADIUS; ++gx)
    for (int gy = -SAMPLES_PER_RADIUS; gy <= SAMPLES_PER_RADIUS; ++gy) {
      // Cuts the square grid to the disc: (8, 0) lies on the rim and stays, (8, 8) gives 128 > 64
      // and is skipped.
      if (gx * gx + gy * gy > SAMPLES_PER_RADIUS * SAMPLES_PER_RADIUS) continue;
      if (IsFree(dot.position + Engine::Vector2(static_cast<float>(gx) * step, static_cast<float>(gy) * step), dots,
                 area))
        return true;
    }
  return false;
}

}  // namespace InkDojo
