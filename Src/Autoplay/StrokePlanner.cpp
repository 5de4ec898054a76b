/*
 * Turns a set of dots into a timed path in three steps: the attack dots still wanted are gathered,
 * an order is chosen from where they stand at time 0, and a builder then walks that order and
 * appends points to one growing plan. The last point appended is the finger's current place and
 * time, so each move starts where the one before ended. Moves are checked against obstacles at the
 * times they would happen, and a dot with no clear way is passed over. The remaining functions
 * read a finished path back.
 */
#include "Autoplay/StrokePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace InkDojo {

using Engine::Vector2;

Vector2 PlannedDot::PositionAt(float t) const {
  // A full cycle is out and back, so the second leg is folded onto the first. With legSeconds 1,
  // phaseSeconds 0.5 and t 1, u is 1.5, s folds to 0.5 and the dot is halfway back.
  if (travel == Vector2{} || legSeconds <= 0) return rest;
  const float cycle = 2 * legSeconds;
  float u = std::fmod(phaseSeconds + t, cycle);
  // fmod keeps the sign of its first argument, so a time before the cycle's start needs shifting
  // into range.
  if (u < 0) u += cycle;
  float s = u / legSeconds;
  if (s > 1) s = 2 - s;
  const float eased = 0.5f * (1 - std::cos(std::numbers::pi_v<float> * s));
  return rest + travel * eased;
}

namespace {

// Waits tried before giving up on a dot, for a moving obstacle to pass.
constexpr float WAITS[] = {0, 0.15f, 0.3f, 0.5f, 0.8f, 1.2f, 1.7f};
// Orders are searched exhaustively up to this many dots, greedily beyond.
constexpr size_t EXHAUSTIVE_LIMIT = 7;

// Holds the plan while it grows. Build appends to _plan without clearing it, so a builder serves
// for one plan.
class Builder {
 public:
  Builder(const std::vector<PlannedDot>& dots, const StrokePlanner::Settings& settings)
      : _dots(dots), _s(settings), _dwell(settings.frameSeconds * 1.25f) {
    for (size_t i = 0; i < dots.size(); ++i)
      if (dots[i].kind == PlannedDot::Kind::Obstacle) _obstacles.push_back(static_cast<int>(i));
  }

  StrokePlanner::Plan Build(const std::vector<int>& order) {
    for (size_t k = 0; k < order.size(); ++k) {
      const int d = order[k];
      // Until a first dot is reached there is no finger position to move from, so each candidate
      // goes through Start. After a failure the finger stays put and the next dot is tried from
      // the same place.
      const bool reached = _plan.points.empty() ? Start(d) : Reach(d);
      if (!reached) {
        ++_plan.unreachable;
        continue;
      }
      _plan.order.push_back(d);
      const int next = k + 1 < order.size() ? order[k + 1] : -1;
      // Arriving was the first touch, hence the count from 1. If a further touch finds no room the
      // rest are dropped, but the dot stays in the order and is not counted as unreachable.
      for (int touch = 1; touch < _dots[d].touches; ++touch)
        if (!TouchAgain(d, next)) break;
    }
    return _plan;
  }

 private:
  // The obstacle the straight move from (a, ta) to (b, tb) comes too close
  // to, with where it is then; none when the move is clear.
  struct Contact {
    int obstacle;
    Vector2 where;
  };
  std::optional<Contact> Blocked(Vector2 a, float ta, Vector2 b, float tb) const {
    if (_obstacles.empty()) return std::nullopt;
    const float length = Vector2::Distance(a, b);
    const float duration = std::max(0.0f, tb - ta);
    // Samples at least every half frame and every 8 pixels, so neither a fast obstacle nor a long
    // leg slips between samples. A 100 pixel leg taking 0.04 s at 60 frames per second needs 5
    // steps by time and 13 by length, so 13 are used.
    const int steps = std::max(
        {2, static_cast<int>(std::ceil(duration / (_s.frameSeconds * 0.5f))), static_cast<int>(std::ceil(length / 8))});
    for (int i = 0; i <= steps; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(steps);
      const Vector2 p = Vector2::Lerp(a, b, f);
      const float t = ta + duration * f;
      for (int o : _obstacles) {
        const Vector2 at = _dots[o].PositionAt(t);
        // Samples run forward in time, so this reports the earliest contact found. A distance
        // exactly at the limit counts as clear.
        if (Vector2::Distance(p, at) < _dots[o].radius + _s.clearance) return Contact{o, at};
      }
    }
    return std::nullopt;
  }

  float Travel(Vector2 a, Vector2 b) const { return Vector2::Distance(a, b) / std::max(_s.speed, 1.0f); }

  // When the finger leaving `from` at `t` meets dot d, aiming where d will be.
  float Arrival(Vector2 from, float t, int d) const {
    // The arrival time depends on where the dot will be, which depends on the arrival time. The
    // first guess aims at the rest position and five rounds refine it; a still dot is exact from
    // the start.
    float arrival = t + Travel(from, _dots[d].rest);
    for (int i = 0; i < 5; ++i) arrival = t + Travel(from, _dots[d].PositionAt(arrival));
    return arrival;
  }

  Vector2 Clamp(Vector2 p) const {
    // The upper bound is raised to the lower one if they are reversed, because std::clamp requires
    // ordered bounds. Waypoints and exit points pass through here, dot centres do not.
    return {std::clamp(p.x, _s.boundsMin.x, std::max(_s.boundsMin.x, _s.boundsMax.x)),
            std::clamp(p.y, _s.boundsMin.y, std::max(_s.boundsMin.y, _s.boundsMax.y))};
  }

  // Here and Now read the last point, so they need a plan that already has one.
  Vector2 Here() const { return _plan.points.back().position; }
  float Now() const { return _plan.points.back().time; }
  void Add(Vector2 p, float t) { _plan.points.push_back({p, t}); }
  // The rest that makes sure a frame sees the finger on the point.
  bool Dwell() {
    const Vector2 p = Here();
    const float t = Now();
    // If an obstacle would come too close during the rest, nothing is added and the arrival point
    // stays the last one.
    if (Blocked(p, t, p, t + _dwell)) return false;
    Add(p, t + _dwell);
    return true;
  }

  bool Start(int d) {
    for (float wait : WAITS) {
      // The wait delays the first touch, so the path's first time can be later than 0, and the dot
      // is taken where it will be by then.
      const Vector2 p = _dots[d].PositionAt(wait);
      if (Blocked(p, wait, p, wait + _dwell)) continue;
      Add(p, wait);
      Add(p, wait + _dwell);
      return true;
    }
    return false;
  }

  // Moves to dot d: straight, or around the obstacle in the way through one
  // waypoint, after a wait if that clears the way.
  bool Reach(int d) {
    const Vector2 from = Here();
    const float now = Now();
    // Each wait tries the straight way, then a detour, and the first success is taken. A detour
    // now therefore wins over a straight move later, even if the latter would arrive sooner.
    for (float wait : WAITS) {
      const float t0 = now + wait;
      // Longer waits pass through the same blocked moment, so the loop ends instead of trying
      // them.
      if (wait > 0 && Blocked(from, now, from, t0)) break;  // standing still is no longer safe
      const float arrival = Arrival(from, t0, d);
      const Vector2 target = _dots[d].PositionAt(arrival);
      const auto contact = Blocked(from, t0, target, arrival);
      if (!contact) return Commit(from, t0, std::nullopt, target, arrival);
      if (auto detour = Detour(from, t0, d, *contact)) {
        const auto& [waypoint, atWaypoint, end, endTime] = *detour;
        return Commit(from, t0, TimedPoint{waypoint, atWaypoint}, end, endTime);
      }
    }
    return false;
  }

  bool Commit(Vector2 from, float t0, std::optional<TimedPoint> via, Vector2 target, float arrival) {
    // This extra point holds the finger still during the wait. Without it, interpolation would
    // spread the wait over the move as a slow drift that was never checked for obstacles.
    if (t0 > Now()) Add(from, t0);
    if (via) Add(via->position, via->time);
    Add(target, arrival);
    Dwell();
    return true;
  }

  struct DetourPath {
    Vector2 waypoint;
    float atWaypoint;
    Vector2 end;
    float endTime;
  };
  std::optional<DetourPath> Detour(Vector2 from, float t0, int d, const Contact& contact) const {
    const Vector2 goal = _dots[d].PositionAt(Arrival(from, t0, d));
    const Vector2 along = (goal - from).Normalized();
    const Vector2 side{-along.y, along.x};
    const float reach = _dots[contact.obstacle].radius + _s.clearance;
    std::optional<DetourPath> best;
    // Waypoints lie on rings around the contact position, on both sides and at three slants. With
    // a radius of 40 and a clearance of 30, reach is 70 and the first ring is 87.5 pixels out. A
    // wider ring is tried only when the narrower one gave nothing; within a ring the earliest
    // arrival wins.
    for (float k : {1.25f, 1.6f, 2.1f, 2.8f}) {
      for (float sign : {1.0f, -1.0f}) {
        for (float forward : {0.0f, -0.7f, 0.7f}) {
          const Vector2 w = Clamp(contact.where + (side * sign + along * forward).Normalized() * reach * k);
          const float tw = t0 + Travel(from, w);
          // Both legs are checked against the obstacles as they move, which also rejects a
          // waypoint that clamping pushed too close to one.
          if (Blocked(from, t0, w, tw)) continue;
          const float arrival = Arrival(w, tw, d);
          const Vector2 end = _dots[d].PositionAt(arrival);
          if (Blocked(w, tw, end, arrival)) continue;
          if (!best || arrival < best->endTime) best = DetourPath{w, tw, end, arrival};
        }
      }
      if (best) return best;
    }
    return best;
  }

  // Leaves dot d past its radius and comes back for one more touch, going
  // out on the side of the next dot where that way is clear.
  bool TouchAgain(int d, int next) {
    const Vector2 centre = Here();
    const float now = Now();
    Vector2 ahead = next >= 0 ? (_dots[next].PositionAt(now) - centre).Normalized() : Vector2{1, 0};
    // With the next dot at the same place there is no direction to rotate, so an arbitrary one is
    // used.
    if (ahead == Vector2{}) ahead = {1, 0};
    const float out = _dots[d].radius + _s.exitMargin;
    for (float degrees : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f, 180.0f}) {
      const float a = degrees * std::numbers::pi_v<float> / 180;
      const Vector2 dir{ahead.x * std::cos(a) - ahead.y * std::sin(a), ahead.x * std::sin(a) + ahead.y * std::cos(a)};
      // The exit is measured from where the dot will be at te, so a moving dot is really left
      // behind. With radius 40, margin 30 and speed 1400, the finger goes 70 pixels in 0.05 s.
      const float te = now + out / std::max(_s.speed, 1.0f);
      const Vector2 exit = Clamp(_dots[d].PositionAt(te) + dir * out);
      if (Vector2::Distance(exit, _dots[d].PositionAt(te)) <= _dots[d].radius) continue;  // clamped back inside
      if (Blocked(centre, now, exit, te) || Blocked(exit, te, exit, te + _dwell)) continue;
      const float back = Arrival(exit, te + _dwell, d);
      const Vector2 again = _dots[d].PositionAt(back);
      if (Blocked(exit, te + _dwell, again, back)) continue;
      // Points are added only after every leg has passed, so a failed direction leaves the plan
      // unchanged.
      Add(exit, te);
      Add(exit, te + _dwell);
      Add(again, back);
      Dwell();
      return true;
    }
    return false;
  }

  // Held by reference, so the dots must outlive the builder.
  const std::vector<PlannedDot>& _dots;
  StrokePlanner::Settings _s;
  float _dwell;
  std::vector<int> _obstacles;
  StrokePlanner::Plan _plan;
};

// How long a way through the dots in this order is, where they are now, with
// a toll for every leg that crosses an obstacle (a detour or a wait).
float OrderCost(const std::vector<PlannedDot>& dots, const std::vector<int>& order, const std::vector<int>& obstacles,
                float clearance) {
  float cost = 0;
  for (size_t k = 1; k < order.size(); ++k) {
    const Vector2 a = dots[order[k - 1]].PositionAt(0), b = dots[order[k]].PositionAt(0);
    cost += Vector2::Distance(a, b);
    const Vector2 ab = b - a;
    // The floor avoids a division by zero when two dots coincide.
    const float len2 = std::max(ab.SqrMagnitude(), 1e-6f);
    for (int o : obstacles) {
      const Vector2 c = dots[o].PositionAt(0);
      const float f = std::clamp(Vector2::Dot(c - a, ab) / len2, 0.0f, 1.0f);
      // The toll is in pixels, so it weighs directly against distance: a radius of 40 with a
      // clearance of 30 adds 210 for each obstacle a leg crosses.
      if (Vector2::Distance(a + ab * f, c) < dots[o].radius + clearance) cost += 3 * (dots[o].radius + clearance);
    }
  }
  return cost;
}

std::vector<int> BestOrder(const std::vector<PlannedDot>& dots, std::vector<int> attack, float clearance) {
  std::vector<int> obstacles;
  for (size_t i = 0; i < dots.size(); ++i)
    if (dots[i].kind == PlannedDot::Kind::Obstacle) obstacles.push_back(static_cast<int>(i));
  std::vector<int> best = attack;
  float bestCost = std::numeric_limits<float>::max();
  if (attack.size() <= EXHAUSTIVE_LIMIT) {
    // next_permutation visits every order only when it starts from the sorted one. Seven dots give
    // 5040 orders.
    std::sort(attack.begin(), attack.end());
    do {
      const float cost = OrderCost(dots, attack, obstacles, clearance);
      if (cost < bestCost) bestCost = cost, best = attack;
    } while (std::next_permutation(attack.begin(), attack.end()));
    return best;
  }
  // Nearest neighbour from every start.
  for (size_t first = 0; first < attack.size(); ++first) {
    std::vector<int> left = attack, order{attack[first]};
    left.erase(left.begin() + static_cast<long>(first));
    while (!left.empty()) {
      const Vector2 here = dots[order.back()].PositionAt(0);
      auto nearest = std::min_element(left.begin(), left.end(), [&](int a, int b) {
        return Vector2::Distance(here, dots[a].PositionAt(0)) < Vector2::Distance(here, dots[b].PositionAt(0));
      });
      // The value is copied out before erase invalidates the iterator.
      order.push_back(*nearest);
      left.erase(nearest);
    }
    const float cost = OrderCost(dots, order, obstacles, clearance);
    if (cost < bestCost) bestCost = cost, best = order;
  }
  return best;
}

}  // namespace

StrokePlanner::Plan StrokePlanner::Make(const std::vector<PlannedDot>& dots, const Settings& settings) {
  std::vector<int> attack;
  for (size_t i = 0; i < dots.size(); ++i)
    if (dots[i].kind == PlannedDot::Kind::Attack && !dots[i].skip && dots[i].touches > 0)
      attack.push_back(static_cast<int>(i));
  // Skipped dots are filtered out above, so they never count as unreachable.
  if (attack.empty()) return {};
  return Builder(dots, settings).Build(BestOrder(dots, attack, settings.clearance));
}

Vector2 StrokePlanner::PositionAt(const std::vector<TimedPoint>& points, float t) {
  if (points.empty()) return {};
  if (t <= points.front().time) return points.front().position;
  for (size_t i = 1; i < points.size(); ++i) {
    // Finds the first point not earlier than t, which relies on times that never decrease. Between
    // points at 0.2 and 0.6 s, t 0.3 gives f 0.25.
    if (t > points[i].time) continue;
    const float span = points[i].time - points[i - 1].time;
    const float f = span > 0 ? (t - points[i - 1].time) / span : 1;
    return Vector2::Lerp(points[i - 1].position, points[i].position, f);
  }
  return points.back().position;
}

float StrokePlanner::LeastClearance(const std::vector<TimedPoint>& points, const std::vector<PlannedDot>& dots,
                                    float step) {
  float least = std::numeric_limits<float>::max();
  if (points.empty()) return least;
  // The half step of slack puts the last sample within half a step of the path's end despite
  // rounding. The step must be positive or the loop would not end. With no obstacles the result
  // stays at the largest float.
  for (float t = points.front().time; t <= points.back().time + step * 0.5f; t += step) {
    const Vector2 p = PositionAt(points, t);
    for (const PlannedDot& dot : dots)
      if (dot.kind == PlannedDot::Kind::Obstacle)
        least = std::min(least, Vector2::Distance(p, dot.PositionAt(t)) - dot.radius);
  }
  return least;
}

}  // namespace InkDojo
