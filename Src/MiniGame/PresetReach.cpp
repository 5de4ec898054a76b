#include "MiniGame/PresetReach.h"

#include <algorithm>

namespace InkDojo {

bool PresetReach::IsFree(Engine::Vector2 p, const std::vector<Dot>& dots, const std::optional<Engine::Rect>& area) {
  if (area && !area->Contains(p)) return false;
  // The hit test touches at radius >= distance, so an edge point touches.
  return std::none_of(dots.begin(), dots.end(), [p](const Dot& d) {
    return d.kind == Kind::Obstacle && (p - d.position).SqrMagnitude() <= d.radius * d.radius;
  });
}

std::vector<size_t> PresetReach::ReachableAttackDots(const std::vector<Dot>& dots,
                                                     const std::optional<Engine::Rect>& area) {
  std::vector<size_t> reachable;
  for (size_t i = 0; i < dots.size(); ++i) {
    const Dot& dot = dots[i];
    if (dot.kind != Kind::Attack || dot.radius < 0) continue;
    bool free = IsFree(dot.position, dots, area);
    const float step = dot.radius / SAMPLES_PER_RADIUS;
    for (int gx = -SAMPLES_PER_RADIUS; gx <= SAMPLES_PER_RADIUS && !free && step > 0; ++gx)
      for (int gy = -SAMPLES_PER_RADIUS; gy <= SAMPLES_PER_RADIUS && !free; ++gy) {
        if (gx * gx + gy * gy > SAMPLES_PER_RADIUS * SAMPLES_PER_RADIUS) continue;
        free = IsFree(dot.position + Engine::Vector2(static_cast<float>(gx) * step, static_cast<float>(gy) * step),
                      dots, area);
      }
    if (free) reachable.push_back(i);
  }
  return reachable;
}

}  // namespace InkDojo
