/*
 * Checks the conversion of screen points to a rectangle's local coordinates, the hit test and the
 * lookup of a scene object's screen centre. Local points are measured from the pivot, with the
 * rectangle's rotation and scale undone. Passing null as the camera treats world units as screen
 * pixels, as on an overlay canvas; the last test goes through a real camera instead.
 */
#include "UI/RectTransformUtility.h"

#include <gtest/gtest.h>

#include "App/Debug.h"
#include "Platform/UI/UITestSupport.h"

#if __has_include("Render/Camera.h")
#include "Render/Camera.h"
// Set only if the camera header exists, so the rest of the tests still build without it.
#define INKDOJO_TEST_CAMERA 1
#endif

using namespace Engine;

namespace EngineTesting {
namespace {

class RectTransformUtilityTest : public UITest {};

TEST_F(RectTransformUtilityTest, ScreenPointToLocalPointInsideAndOutside) {
  auto* rt = Box("Container", 100, 50, 200, 100);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({200, 150});
  struct Case {
    Vector2 screen, local;
    bool inside;
  } cases[] = {
      {{200, 150}, {0, 0}, true},       // the pivot
      {{100, 100}, {-100, -50}, true},  // lower-left corner, on the edge
      {{300, 200}, {100, 50}, true},    // upper-right corner
      {{10, 290}, {-190, 140}, false},  // far outside, still converted
      {{350, 150}, {150, 0}, false},    // right of it
  };
  for (const auto& c : cases) {
    // Values no case expects, so a conversion that reports success without writing its result is
    // caught.
    Vector2 local{-999, -999};
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen, nullptr, local));
    EXPECT_NEAR(local.x, c.local.x, 1e-3f);
    EXPECT_NEAR(local.y, c.local.y, 1e-3f);
    // The edges count as inside, and a point outside still converts; the two answers are
    // independent.
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, c.screen), c.inside);
  }
}

TEST_F(RectTransformUtilityTest, RotatedAndScaledRectangles) {
  auto* rt = Box("Dab", 0, 0, 40, 20);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({200, 150});
  rt->SetLocalEulerAngles({0, 0, 90});
  rt->SetLocalScale({2, 2, 1});
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {220, 110}, nullptr, local));
  // The point lies (20, -40) from the pivot. Halving gives (10, -20), and turning back by 90
  // degrees gives (-20, -10).
  EXPECT_NEAR(local.x, -20, 1e-3f);
  EXPECT_NEAR(local.y, -10, 1e-3f);
  // Tilted towards the viewer: the point on its plane is found through the ray.
  rt->SetLocalEulerAngles({60, 0, 0});
  rt->SetLocalScale({1, 1, 1});
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {200, 155}, nullptr, local));
  // A tilt of 60 degrees halves the height seen on screen (cos 60° = 0.5), so 5 pixels above the
  // pivot are 10 units along the rectangle.
  EXPECT_NEAR(local.y, 10, 1e-3f);
}

TEST_F(RectTransformUtilityTest, ConversionFailsWithoutTouchingTheOutput) {
  auto* rt = Box("Flat", 0, 0, 40, 20);
  Vector2 local{7, 7};
  // A zero scale flattens the rectangle to a point, so there is no way back from screen to local.
  rt->SetLocalScale({0, 0, 0});
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {10, 10}, nullptr, local));
  rt->SetLocalScale({1, 1, 1});
  rt->SetLocalEulerAngles({90, 0, 0});  // seen edge-on
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {10, 10}, nullptr, local));
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(nullptr, {10, 10}, nullptr, local));
  // Checked after all three failures: a caller's earlier value survives each of them.
  EXPECT_EQ(local, (Vector2{7, 7}));
}

TEST_F(RectTransformUtilityTest, ScreenCentreOfAScenePath) {
  auto* menu = Box("Menu", 0, 0, 400, 300);
  Box("bPlay", menu, 100, 40, 60, 20);
  auto centre = RectTransformUtility::ScreenCenterOf("Canvas/Menu/bPlay");
  ASSERT_TRUE(centre.has_value());
  // 100 + 60 / 2 = 130 and 40 + 20 / 2 = 50.
  EXPECT_NEAR(centre->x, 130, 1e-3f);
  EXPECT_NEAR(centre->y, 50, 1e-3f);
  EXPECT_FALSE(RectTransformUtility::ScreenCenterOf("Canvas/Menu/bNone").has_value());
}

#ifdef INKDOJO_TEST_CAMERA
TEST_F(RectTransformUtilityTest, AWorldRectangleSeenThroughACamera) {
  auto* cameraObject = GameObject::Create("Main Camera");
  cameraObject->transform()->SetLocalPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<Camera>();
  auto* bar = GameObject::CreateWith<RectTransform>("HealthBar");
  auto* rt = static_cast<RectTransform*>(bar->transform());
  rt->SetSizeDelta({2, 0.5f});
  rt->SetAnchoredPosition({1, 2});
  // A round trip: a known local point goes to the screen through the camera, and the utility has
  // to bring it back. It lies within the 2 × 0.5 rectangle, so the hit test must accept it too.
  Vector3 screen = camera->WorldToScreenPoint(rt->TransformPoint({0.5f, -0.1f, 0}));
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {screen.x, screen.y}, camera, local));
  EXPECT_NEAR(local.x, 0.5f, 1e-3f);
  EXPECT_NEAR(local.y, -0.1f, 1e-3f);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {screen.x, screen.y}, camera));
}
#endif

}  // namespace
}  // namespace EngineTesting
