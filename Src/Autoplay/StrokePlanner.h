#pragma once

#include <vector>

#include "Core/Vector2.h"

namespace InkDojo {

// One dot as the stroke planner sees it, in screen pixels, with its motion
// so that where it will be can be told ahead: a mover goes from `rest` to
// `rest + travel` in `legSeconds` with an in-out sine ease and back, for
// ever. Time 0 is the moment the plan starts.
struct PlannedDot {
  enum class Kind { Attack, Obstacle };
  Kind kind = Kind::Attack;
  Engine::Vector2 rest;
  // Zero: the dot stands still at `rest`.
  Engine::Vector2 travel;
  float legSeconds = 1;
  // How far into its motion the dot is at time 0.
  float phaseSeconds = 0;
  float radius = 1;
  // Separate touches still needed (attack dots).
  int touches = 1;
  // An attack dot the stroke leaves out on purpose (a player who missed it).
  bool skip = false;

  Engine::Vector2 PositionAt(float t) const;
};

// A point of the finger's path at a time after the start of the stroke.
struct TimedPoint {
  Engine::Vector2 position;
  float time = 0;
};

// Plans one stroke through the attack dots of a panel: pure geometry, dots in
// and a timed polyline out. The finger goes down on the first attack dot,
// visits the others in the order that makes the shortest way, leaves and
// re-enters a dot that needs several touches, and never comes within
// `clearance` of an obstacle's radius, moving obstacles followed along their
// motion and moving attack dots met where they will be. A dot that cannot be
// reached without touching an obstacle (after a detour and waiting for a
// mover to pass) is left out.
//
// The finger rests on every dot centre and exit point a little longer than
// one frame, because the game sees the finger once per frame: a sample is
// then sure to fall on the point itself.
class StrokePlanner {
 public:
  struct Settings {
    float speed = 1500;  // pixels per second between points
    float frameSeconds = 1.0f / 60;
    float clearance = 30;   // kept beyond an obstacle's radius
    float exitMargin = 30;  // how far past its radius the finger leaves a dot to touch it again
    Engine::Vector2 boundsMin{0, 0};
    Engine::Vector2 boundsMax{720, 1280};
  };

  struct Plan {
    // Empty when there is no attack dot to go for.
    std::vector<TimedPoint> points;
    // Indices into the dots, in the order visited.
    std::vector<int> order;
    // Attack dots left out because no clear way to them was found.
    int unreachable = 0;
    float duration() const { return points.empty() ? 0 : points.back().time; }
  };

  static Plan Make(const std::vector<PlannedDot>& dots, const Settings& settings);

  // The finger on the path at time t (the first point before, the last one
  // after).
  static Engine::Vector2 PositionAt(const std::vector<TimedPoint>& points, float t);
  // The least distance between the path, sampled every `step` seconds, and
  // any obstacle's edge; negative when the path touches one.
  static float LeastClearance(const std::vector<TimedPoint>& points, const std::vector<PlannedDot>& dots, float step);
};

}  // namespace InkDojo
