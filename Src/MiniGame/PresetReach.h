#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Core/Vector2.h"
#include "UI/Rect.h"

namespace InkDojo {

// Which attack dots of a preset one stroke can touch without touching an
// obstacle, from the dots' positions and radii where the preset is laid out.
//
// A stroke begins wherever the finger lands, and the hit test already runs
// at that first point, so connectivity never matters: an attack dot is
// reachable exactly when some point within its radius, inside the area a
// finger can reach, lies outside every obstacle's radius (touching is
// inclusive: a point on an obstacle's edge touches it). The dot's disc is
// sampled on a grid of SAMPLES_PER_RADIUS steps per radius, so a free sliver
// narrower than that step counts as blocked, which no finger could hit
// anyway. A preset with moving dots is looked at through its first
// HORIZON seconds, every TIME_STEP, every dot where its mover puts it then
// (the finger may wait for a gap: the countdown starts at the first touch).
class PresetReach {
 public:
  static constexpr int SAMPLES_PER_RADIUS = 8;
  static constexpr float HORIZON = 10;
  static constexpr float TIME_STEP = 1.0f / 30;

  enum class Kind { Attack, Obstacle, Plain };
  struct Dot {
    std::string name;
    Engine::Vector2 position;
    float radius = 0;
    Kind kind = Kind::Plain;
    // A mover's way out from `position` (there and back, eased in and out),
    // taking `cycle` seconds each way; none when `cycle` is 0.
    Engine::Vector2 travel{};
    float cycle = 0;

    Engine::Vector2 PositionAt(float seconds) const;
  };

  // Indices into `dots` of the attack dots a stroke can touch; `area` bounds
  // where the finger can be (the panel's rectangle), none for no bound.
  static std::vector<size_t> ReachableAttackDots(const std::vector<Dot>& dots, const std::optional<Engine::Rect>& area);
  // Whether the finger at `p` touches no obstacle and lies within `area`.
  static bool IsFree(Engine::Vector2 p, const std::vector<Dot>& dots, const std::optional<Engine::Rect>& area);

 private:
  // Whether the attack dot `dots[index]` can be touched with every dot where it is.
  static bool Touchable(size_t index, const std::vector<Dot>& dots, const std::optional<Engine::Rect>& area);
};

}  // namespace InkDojo
