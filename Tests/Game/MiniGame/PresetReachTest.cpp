#include "MiniGame/PresetReach.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using InkDojo::PresetReach;
using Kind = PresetReach::Kind;
using Dots = std::vector<PresetReach::Dot>;

PresetReach::Dot Attack(float x, float y, float r) { return {"a", {x, y}, r, Kind::Attack}; }
PresetReach::Dot Obstacle(float x, float y, float r) { return {"o", {x, y}, r, Kind::Obstacle}; }
PresetReach::Dot Plain(float x, float y, float r) { return {"p", {x, y}, r, Kind::Plain}; }
PresetReach::Dot Moving(PresetReach::Dot dot, float dx, float dy, float cycle) {
  dot.travel = {dx, dy};
  dot.cycle = cycle;
  return dot;
}

struct Case {
  const char* what;
  Dots dots;
  std::optional<Engine::Rect> area;
  std::vector<size_t> reachable;
};

TEST(PresetReach, AnAttackDotIsReachableWhenSomePointWithinItsRadiusTouchesNoObstacleAtSomeMoment) {
  const Engine::Rect panel(-500, -500, 1000, 1000);
  const std::vector<Case> cases{
      {"alone", {Attack(0, 0, 60)}, panel, {0}},
      {"no attack dot", {Obstacle(0, 0, 60), Plain(200, 0, 60)}, panel, {}},
      {"under a larger obstacle", {Attack(0, 0, 60), Obstacle(10, 0, 80)}, panel, {}},
      {"half under an obstacle: its free side counts", {Attack(0, 0, 60), Obstacle(60, 0, 60)}, panel, {0}},
      // The finger lands on the dot itself: a ring of obstacles around it
      // blocks nothing.
      {"inside a ring of obstacles",
       {Attack(0, 0, 40), Obstacle(120, 0, 60), Obstacle(-120, 0, 60), Obstacle(0, 120, 60), Obstacle(0, -120, 60)},
       panel,
       {0}},
      // Touching is inclusive: an obstacle whose edge runs exactly through the
      // far side of the dot still leaves its near side free, but one that
      // reaches every point of the dot blocks it.
      {"covered exactly to its edge", {Attack(0, 0, 60), Obstacle(0, 0, 60)}, panel, {}},
      {"plain dots block nothing", {Attack(0, 0, 60), Plain(0, 0, 200)}, panel, {0}},
      {"outside the panel", {Attack(900, 0, 60)}, panel, {}},
      {"straddling the panel's edge", {Attack(520, 0, 60)}, panel, {0}},
      {"no panel: no bound", {Attack(900, 0, 60)}, std::nullopt, {0}},
      {"only the free one of two", {Attack(0, 0, 50), Obstacle(0, 0, 70), Attack(300, 0, 50)}, panel, {2}},
      {"a zero radius is its centre", {Attack(0, 0, 0), Obstacle(0, 0.5f, 1)}, panel, {}},
      // Moving dots: the finger waits for the gap.
      {"an obstacle that moves off the dot", {Attack(0, 0, 40), Moving(Obstacle(0, 0, 80), 300, 0, 1)}, panel, {0}},
      {"a dot that moves out from under an obstacle",
       {Moving(Attack(0, 0, 40), 0, 300, 2), Obstacle(0, 0, 80)},
       panel,
       {0}},
      {"a dot that moves into the panel", {Moving(Attack(700, 0, 40), -400, 0, 1)}, panel, {0}},
      // Both move the same way at the same pace: the obstacle never lets go.
      {"an obstacle riding along with the dot",
       {Moving(Attack(0, 0, 40), 300, 0, 1.5f), Moving(Obstacle(0, 0, 80), 300, 0, 1.5f)},
       panel,
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PresetReach::ReachableAttackDots(c.dots, c.area), c.reachable) << c.what;
}

}  // namespace
