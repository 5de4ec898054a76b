/*
 * Plans strokes over hand-built layouts of attack dots and obstacles and checks them in two ways.
 * PlayFrames replays a plan at 60 frames a second and applies the touch rules, so a stroke counts
 * as good only if the sampled finger makes the touches. Other tests read the plan itself: its
 * visiting order, the count of unreachable dots, and the times and positions of its points. The
 * small builders at the top make the dots, and both the planner and the replay read the same dot
 * list, so indexes in plan.order refer to positions in that list.
 */
#include "Autoplay/StrokePlanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using Engine::Vector2;
using InkDojo::PlannedDot;
using InkDojo::StrokePlanner;
using Kind = PlannedDot::Kind;

constexpr float FRAME = 1.0f / 60;

// Leaves kind at its default, which the replay needs to be Attack: with any other default no touch
// would be counted.
PlannedDot Attack(Vector2 at, float radius = 70, int touches = 1) {
  PlannedDot d;
  d.rest = at;
  d.radius = radius;
  d.touches = touches;
  return d;
}

PlannedDot Obstacle(Vector2 at, float radius = 70) {
  PlannedDot d = Attack(at, radius);
  d.kind = Kind::Obstacle;
  return d;
}

// Works on a copy, so it can wrap Attack or Obstacle in place. The dot swings from rest to rest +
// travel in legSeconds and back in the same time; phaseSeconds shifts where in that cycle it
// begins.
PlannedDot Moving(PlannedDot d, Vector2 travel, float leg, float phase = 0) {
  d.travel = travel;
  d.legSeconds = leg;
  d.phaseSeconds = phase;
  return d;
}

// The game's view of a stroke: the finger seen once per frame, a dot counted
// when the finger is within its radius and it is not already touched, a
// multi-touch dot released when the finger leaves it, an obstacle ending the
// stroke, the last touch of the last attack dot ending it too.
struct Outcome {
  int hits = 0;
  bool obstacle = false;
  bool finisher = false;
};
Outcome PlayFrames(const StrokePlanner::Plan& plan, const std::vector<PlannedDot>& dots) {
  Outcome out;
  if (plan.points.empty()) return out;
  int needed = 0;
  // Kept parallel to dots: obstacles get 0 so that the same index serves both vectors.
  std::vector<int> left;
  std::vector<bool> touched(dots.size(), false);
  for (const PlannedDot& d : dots) {
    left.push_back(d.kind == Kind::Attack ? d.touches : 0);
    if (d.kind == Kind::Attack) needed += d.touches;
  }
  // Rounds up to the first whole frame at or after the stroke's start. A start at 0.02 s is 1.2
  // frames, plus 0.999 gives 2.199, cut to frame 2; a start at 0 stays frame 0.
  const int first = static_cast<int>(plan.points.front().time / FRAME + 0.999f);
  for (int f = first;; ++f) {
    const float t = static_cast<float>(f) * FRAME;
    // One frame beyond the duration is still sampled, so a touch made at the very end of the
    // stroke is not lost between frames.
    if (t > plan.duration() + FRAME) break;
    const Vector2 finger = StrokePlanner::PositionAt(plan.points, t);
    // Dots are examined in list order within a frame, and the first event that ends the stroke
    // returns at once, before later dots are looked at.
    for (size_t i = 0; i < dots.size(); ++i) {
      const bool inside = Vector2::Distance(finger, dots[i].PositionAt(t)) <= dots[i].radius;
      if (dots[i].kind == Kind::Obstacle && inside) {
        out.obstacle = true;
        return out;
      }
      if (dots[i].kind != Kind::Attack) continue;
      // A dot is armed again only once a sampled frame sees the finger outside it. Three touches
      // therefore need in, out, in, out, in, each lasting long enough to be seen by a frame.
      if (!inside && left[i] > 0) touched[i] = false;
      if (inside && !touched[i] && left[i] > 0) {
        touched[i] = true;
        --left[i];
        if (++out.hits == needed) {
          out.finisher = true;
          return out;
        }
      }
    }
  }
  return out;
}

TEST(StrokePlannerTest, MoversFollowAnInOutSineYoyo) {
  const PlannedDot d = Moving(Attack({100, 100}), {200, 0}, 1);
  EXPECT_FLOAT_EQ(d.PositionAt(0).x, 100);
  EXPECT_NEAR(d.PositionAt(0.5f).x, 200, 1e-3);
  EXPECT_NEAR(d.PositionAt(1).x, 300, 1e-3);
  // At 1.25 s the dot is a quarter of the way in time through its return leg: 100 + 200 x (0.5 +
  // 0.5 x 0.7071) = about 270.7, not the 250 of a linear move.
  EXPECT_NEAR(d.PositionAt(1.25f).x, 100 + 200 * (0.5f + 0.5f * std::cos(3.14159265f * 0.25f)), 1e-2);
  EXPECT_NEAR(d.PositionAt(2).x, 100, 1e-3);
  EXPECT_NEAR(d.PositionAt(2.5f).x, d.PositionAt(0.5f).x, 1e-3) << "one cycle is two legs";
  EXPECT_EQ(Attack({5, 6}).PositionAt(12.3f), (Vector2{5, 6})) << "a dot without travel stands still";
}

// Every layout the game's presets are made of, played back frame by frame as
// the game sees the finger: every touch counted, no obstacle touched.
TEST(StrokePlannerTest, EveryAttackTouchIsMadeWithoutTouchingAnObstacle) {
  struct Case {
    std::string name;
    std::vector<PlannedDot> dots;
  };
  const std::vector<Case> cases = {
      {"one dot", {Attack({360, 600})}},
      {"a line of three", {Attack({160, 600}), Attack({360, 600}), Attack({560, 600})}},
      {"scattered, given out of order",
       {Attack({600, 300}), Attack({100, 900}), Attack({600, 900}), Attack({100, 300}), Attack({350, 600})}},
      {"small dots far apart at speed", {Attack({60, 200}, 20), Attack({660, 1000}, 20), Attack({60, 1000}, 20)}},
      {"an obstacle on the straight way", {Attack({160, 600}), Obstacle({360, 600}), Attack({560, 600})}},
      {"a wall of obstacles with a gap",
       {Attack({360, 300}), Obstacle({120, 600}, 60), Obstacle({240, 600}, 60), Obstacle({480, 600}, 60),
        Obstacle({600, 600}, 60), Attack({360, 900})}},
      {"a dot that needs three touches", {Attack({360, 600}, 70, 3)}},
      {"multi-touch beside an obstacle", {Attack({300, 600}, 70, 2), Obstacle({480, 600}), Attack({650, 900})}},
      {"a moving attack dot", {Attack({100, 300}), Moving(Attack({200, 900}), {400, 0}, 0.8f, 0.3f)}},
      {"two dots moving towards each other",
       {Moving(Attack({100, 500}), {400, 0}, 1.6f), Moving(Attack({600, 800}), {-400, 0}, 1.6f)}},
      {"an obstacle sweeping across the way",
       {Attack({360, 300}), Moving(Obstacle({60, 600}), {600, 0}, 0.7f, 0.2f), Attack({360, 900})}},
      {"eight dots: nearest neighbour beyond the exhaustive search",
       {Attack({100, 100}), Attack({600, 120}), Attack({120, 1000}), Attack({620, 980}), Attack({360, 550}),
        Attack({200, 700}), Attack({500, 400}), Attack({360, 1100})}},
  };
  // At 2500 px/s the finger covers about 41.7 px per frame, more than the 40 px width of the
  // smallest dots here, so merely passing over one could fall between two frames. At 900 px/s a
  // frame is 15 px.
  for (const float speed : {900.0f, 2500.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + " at " + std::to_string(static_cast<int>(speed)) + " px/s");
      StrokePlanner::Settings s;
      s.speed = speed;
      const StrokePlanner::Plan plan = StrokePlanner::Make(c.dots, s);
      ASSERT_FALSE(plan.points.empty());
      EXPECT_EQ(plan.unreachable, 0);
      const Outcome out = PlayFrames(plan, c.dots);
      EXPECT_FALSE(out.obstacle);
      EXPECT_TRUE(out.finisher) << out.hits << " hits";
      // Sampled four times per frame, so a brush with an obstacle between two replayed frames
      // shows up here although PlayFrames would miss it. One pixel of slack is allowed.
      EXPECT_GE(StrokePlanner::LeastClearance(plan.points, c.dots, FRAME / 4), s.clearance - 1);
      for (const auto& p : plan.points) {
        EXPECT_GE(p.position.x, s.boundsMin.x);
        EXPECT_LE(p.position.y, s.boundsMax.y);
      }
    }
  }
}

TEST(StrokePlannerTest, TheOrderIsTheShortestWay) {
  // Given shuffled, a row of dots is visited end to end, not zig-zag.
  const std::vector<PlannedDot> dots = {Attack({400, 600}), Attack({100, 600}), Attack({700, 600}), Attack({250, 600}),
                                        Attack({550, 600})};
  // Sorted by x the row is 1, 3, 0, 4, 2 and takes 600 px end to end; in the order given it would
  // take 300 + 600 + 450 + 300 = 1650 px. Both directions are equally short, so either is
  // accepted.
  const auto plan = StrokePlanner::Make(dots, {});
  const std::vector<int> forward{1, 3, 0, 4, 2}, backward{2, 4, 0, 3, 1};
  EXPECT_TRUE(plan.order == forward || plan.order == backward);
}

TEST(StrokePlannerTest, DotsLeftOutOrWalledInAreNotAimedAt) {
  // Skipped dots are not visited; a dot ringed by obstacles is given up and
  // the rest of the stroke goes on.
  std::vector<PlannedDot> dots = {Attack({100, 300}), Attack({600, 300}), Attack({360, 800})};
  // Neighbouring obstacles stand 2 x 150 x sin(22.5°) = about 115 px apart with radii of 70, so
  // they overlap and leave no gap. The centre itself stays free, 80 px from their edges: the dot
  // is unreachable because no way leads in, not because it is covered.
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 4;
    dots.push_back(Obstacle({360 + 150 * std::cos(a), 800 + 150 * std::sin(a)}, 70));
  }
  dots[1].skip = true;
  const auto plan = StrokePlanner::Make(dots, {});
  EXPECT_EQ(plan.order, std::vector<int>{0});
  // Counts the walled-in dot alone; the skipped one is left out of this number as well as out of
  // the order.
  EXPECT_EQ(plan.unreachable, 1);
  // The finisher is not checked, since PlayFrames still counts the touches of the two dots left
  // out and can never reach the total.
  EXPECT_FALSE(PlayFrames(plan, dots).obstacle);

  std::vector<PlannedDot> none = {Attack({100, 300}), Obstacle({300, 300})};
  none[0].skip = true;
  EXPECT_TRUE(StrokePlanner::Make(none, {}).points.empty()) << "nothing to aim at: no stroke";
  EXPECT_TRUE(StrokePlanner::Make({Obstacle({300, 300})}, {}).points.empty());
}

TEST(StrokePlannerTest, TheFingerStartsOnAnAttackDotAndRestsOnEachCentre) {
  const std::vector<PlannedDot> dots = {Attack({200, 400}), Attack({500, 900})};
  const auto plan = StrokePlanner::Make(dots, {});
  // Two dots with an arrival and a departure point each make at least four points.
  ASSERT_GE(plan.points.size(), 4u);
  EXPECT_EQ(plan.points.front().time, 0) << "no wait when the first dot is clear";
  std::set<int> rested;
  // A rest is a pair of successive points at one position at least a frame apart, which guarantees
  // that a sampled frame falls on the dot's centre. The set keeps each dot once, however many
  // rests it gets.
  for (size_t i = 1; i < plan.points.size(); ++i)
    if (plan.points[i].position == plan.points[i - 1].position &&
        plan.points[i].time - plan.points[i - 1].time >= FRAME)
      for (size_t d = 0; d < dots.size(); ++d)
        if (plan.points[i].position == dots[d].rest) rested.insert(static_cast<int>(d));
  EXPECT_EQ(rested, (std::set<int>{0, 1}));
}

}  // namespace
