/*
 * Checks how anchors, pivot, anchored position and size delta combine into a rectangle in screen
 * pixels, and how that rectangle follows its parent. The canvas is 400 × 300 with its origin at
 * the lower left and y pointing up. Tests set the layout values and read back world rectangles, or
 * write world positions and read back the layout values, so both directions have to agree. Apart
 * from a screen resize, which the canvas picks up in the next frame, changes are visible at once.
 */
#include "UI/RectTransform.h"

#include <gtest/gtest.h>

#include "Platform/UI/UITestSupport.h"

using namespace Engine;

namespace EngineTesting {
namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

// The size is the distance between the anchors plus the size delta. For "stretched with insets"
// that is 400 - 20 = 380 by 300 - 40 = 260.
struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // screen pixels on a 400 × 300 overlay canvas
};

class RectTransformTest : public UITest {};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsGiveTheScreenRectangle) {
  // In "middle half" the anchors span 100 to 300 across at a height of 150. The pivot is the
  // top-left corner, so the 40 high box hangs from there and its lower edge is at 110.
  const LayoutCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 125, 100, 50}},
      {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {290, 230, 100, 50}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 380, 260}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {0, 5, 400, 30}},
      {"middle half, top-left pivot", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 1}, {0, 0}, {0, 40}, {100, 110, 200, 40}},
      {"dab at the lower-left anchor", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {50, 50}, {-25, -25, 50, 50}},
      {"offset pivot moves around it", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {30, -10}, {60, 20}, {170, 140, 60, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* go = GameObject::CreateWith<RectTransform>(c.name, canvasRect());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(rt->worldRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    // The pivot is the world position.
    Vector3 p = rt->position();
    // For "offset pivot" this is 170 + 60 × 1 = 230, the canvas's centre at 200 plus the anchored
    // 30.
    EXPECT_NEAR(p.x, c.expected.x + c.expected.width * c.pivot.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y + c.expected.height * c.pivot.y, 1e-3f);
  }
}

TEST_F(RectTransformTest, OffsetsSetTheCornersOfAStretchedRectangle) {
  auto* go = GameObject::CreateWith<RectTransform>("Panel", canvasRect());
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  // The right edge is 400 - 30 = 370 and the top 300 - 40 = 260, which leaves 360 × 240.
  ExpectRect(rt->worldRect(), 10, 20, 360, 240);
  EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
  EXPECT_EQ(rt->offsetMax(), (Vector2{-30, -40}));
  // The size delta is the upper offset less the lower one: -30 - 10 = -40 and -40 - 20 = -60.
  EXPECT_EQ(rt->sizeDelta(), (Vector2{-40, -60}));
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPositionsWhenTheParentResizes) {
  auto* corner = GameObject::CreateWith<RectTransform>("Corner", canvasRect());
  auto* c = static_cast<RectTransform*>(corner->transform());
  c->SetAnchors({1, 1}, {1, 1});
  c->SetPivot({1, 1});
  c->SetSizeDelta({100, 50});
  c->SetAnchoredPosition({-10, -20});
  auto* fill = GameObject::CreateWith<RectTransform>("Fill", canvasRect());
  auto* f = static_cast<RectTransform*>(fill->transform());
  f->SetAnchors({0, 0}, {1, 1});
  f->SetSizeDelta({-20, -20});
  auto* inner = Box("Inner", f, 5, 5, 10, 10);

  Screen::SetResolution(800, 600);
  // The canvas takes on the new screen size in this frame; before it the children would still be
  // laid out in 400 × 300.
  Frames(1);
  // 800 - 10 - 100 = 690 and 600 - 20 - 50 = 530.
  ExpectRect(c->worldRect(), 690, 530, 100, 50);
  EXPECT_EQ(c->anchoredPosition(), (Vector2{-10, -20}));
  // The size delta of -20 is split evenly about the centred pivot, 10 on each side.
  ExpectRect(f->worldRect(), 10, 10, 780, 580);
  // A grandchild follows its stretched parent's corner.
  ExpectRect(inner->worldRect(), 15, 15, 10, 10);
}

TEST_F(RectTransformTest, WorldWritesAndAnchoredPositionAgree) {
  auto* rt = Box("Panel", 0, 0, 100, 100);
  rt->SetPivot({0.5f, 0.5f});
  // A tween moves the panel by world position, in pixels.
  rt->SetPosition({200, 150, 0});
  ExpectRect(rt->worldRect(), 150, 100, 100, 100);
  // The box is anchored at the canvas's lower-left corner, so its anchored position equals its
  // world position in pixels.
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{200, 150}));
  rt->SetAnchoredPosition({50, 60});
  EXPECT_NEAR(rt->position().x, 50, 1e-4f);
  EXPECT_NEAR(rt->position().y, 60, 1e-4f);
}

TEST_F(RectTransformTest, NestedRectanglesAndReparentingKeepTheWorldPlace) {
  auto* parent = Box("Parent", 50, 60, 200, 100);
  auto* go = GameObject::CreateWith<RectTransform>("Child", parent);
  auto* child = static_cast<RectTransform*>(go->transform());
  child->SetAnchors({1, 1}, {1, 1});
  child->SetPivot({1, 1});
  child->SetSizeDelta({20, 10});
  child->SetAnchoredPosition({0, 0});
  // The parent's upper-right corner is at (250, 160), and the child's own upper-right corner sits
  // on it.
  ExpectRect(child->worldRect(), 230, 150, 20, 10);

  auto* other = Box("Other", 300, 200, 50, 50);
  // Passing true keeps the world place, so the anchored position has to be worked out anew.
  child->SetParent(other, true);
  ExpectRect(child->worldRect(), 230, 150, 20, 10);
  // Measured from the new parent's upper-right corner now.
  EXPECT_NEAR(child->anchoredPosition().x, 250 - 350, 1e-3f);
  EXPECT_NEAR(child->anchoredPosition().y, 160 - 250, 1e-3f);
  other->SetSizeDelta({60, 60});
  // The new parent grows from its lower-left corner, which moves its upper-right corner, and the
  // child anchored there, by 10 each way.
  ExpectRect(child->worldRect(), 240, 160, 20, 10);
}

TEST_F(RectTransformTest, RotatedAndScaledCorners) {
  auto* rt = Box("Dab", 200, 150, 40, 20);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({200, 150});
  rt->SetLocalEulerAngles({0, 0, 90});
  rt->SetLocalScale({2, 2, 1});
  auto c = rt->GetWorldCorners();
  // Lower-left (-20, -10) local turns to (10, -20) and doubles.
  EXPECT_NEAR(c[0].x, 220, 1e-3f);
  EXPECT_NEAR(c[0].y, 110, 1e-3f);
  // The upright box that encloses the turned corners: 20 × 2 = 40 wide and 40 × 2 = 80 high around
  // (200, 150).
  ExpectRect(rt->worldRect(), 180, 110, 40, 80);
}

}  // namespace
}  // namespace EngineTesting
