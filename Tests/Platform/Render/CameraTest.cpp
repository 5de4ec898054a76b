/*
 * Checks the orthographic camera's conversions between world and screen, its picking ray and the
 * choice of the main camera. Screen points have their origin at the bottom left and carry the
 * distance in front of the camera as z, which is what lets ScreenToWorldPoint undo
 * WorldToScreenPoint. The results depend on the screen's resolution as well as on the camera, so
 * the fixture sets 1080 x 2340 before each test.
 */
#include "Render/Camera.h"

#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Core/Transform.h"
#include "Render/Screen.h"
#include "Support/EngineTest.h"

namespace {

using Engine::Camera;
using Engine::GameObject;
using Engine::Screen;
using Engine::Vector3;

class CameraTest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetResolution(1080, 2340);
  }
  void TearDown() override {
    EngineTest::TearDown();
    // The resolution is static state and would otherwise carry over into later tests.
    Screen::Reset();
  }
  static void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }
};

TEST_F(CameraTest, WorldToScreenPlacesTheViewAroundTheCameraPosition) {
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->orthographicSize = 5;  // 10 world units over 2340 pixels: 234 px per unit
  cam->transform()->SetLocalPosition({2, -1, -10});
  EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 234.0f);
  ExpectNear(cam->WorldToScreenPoint({2, -1, 0}), {540, 1170, 10});
  // One unit right is 234 pixels, and 4 is five units above the camera's y of -1, so the point
  // lands at (774, 2340), on the top edge.
  ExpectNear(cam->WorldToScreenPoint({3, 4, 0}), {540 + 234, 1170 + 5 * 234, 10});
  // The bottom-left corner of the view is the screen origin.
  float halfWidth = 5 * 1080.0f / 2340.0f;
  ExpectNear(cam->WorldToScreenPoint({2 - halfWidth, -6, 0}), {0, 0, 10});
}

TEST_F(CameraTest, ConversionsRoundTripForMovedRotatedAndResizedCameras) {
  struct Case {
    Vector3 position;
    float rollDegrees;
    float size;
    int w, h;
  };
  const Case cases[] = {{{0, 0, -10}, 0, 5, 1080, 2340},
                        {{3.5f, -2, -10}, 0, 2.5f, 720, 1280},
                        {{-1, 7, -5}, 30, 8, 1920, 1080},  // landscape, rolled
                        {{0, 0, -10}, 0, 0.01f, 1, 1}};
  const Vector3 worlds[] = {{0, 0, 0}, {1.25f, -3.5f, 0}, {-4, 9, 2}};
  for (const auto& c : cases) {
    Screen::SetResolution(c.w, c.h);
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->orthographicSize = c.size;
    cam->transform()->SetLocalPosition(c.position);
    cam->transform()->SetLocalEulerAngles({0, 0, c.rollDegrees});
    for (Vector3 w : worlds) {
      SCOPED_TRACE(testing::Message() << "size " << c.size << " screen " << c.w << "x" << c.h << " world " << w.x << ","
                                      << w.y);
      ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)), w);
    }
    const Vector3 screen{100, 200, 10};
    // A small error in world units is multiplied by the pixels per unit on the way back, 256 in
    // the 720 x 1280 case, hence the wider tolerance.
    ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen)), screen, 2e-2f);
    // Removes the camera before the next case makes its own.
    Engine::Object::DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAndLooksForward) {
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->transform()->SetLocalPosition({1, 2, -10});
  auto ray = cam->ScreenPointToRay({540, 1170, 0});
  ExpectNear(ray.origin, {1, 2, -10 + cam->nearClipPlane});
  ExpectNear(ray.direction, {0, 0, 1});
  // The distance along the ray is counted from the near plane, so the near distance is taken off
  // the 10 units to reach z = 0.
  ExpectNear(ray.GetPoint(10 - cam->nearClipPlane), {1, 2, 0});
}

TEST_F(CameraTest, MainIsTheEnabledCameraNamedMainElseTheFirstEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto* other = GameObject::Create("Overlay Camera")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), other);
  auto* main = GameObject::Create(Camera::MAIN_NAME)->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::main(), other);
  main->SetEnabled(true);
  other->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), main);
  // The overlay camera is still inactive, so with the main one destroyed nothing is left to
  // choose.
  Engine::Object::DestroyImmediate(main->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
