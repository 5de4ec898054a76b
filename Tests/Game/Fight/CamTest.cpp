/*
 * Drives a camera component on a real camera object and steps frames to see where it moves. The
 * fixture gives it two viewpoints differing only in height; the tests check the timed move between
 * them, the screen and world conversions, and that a shake leaves no offset behind.
 */
#include "Fight/Cam.h"

#include "Game/GameTest.h"
#include "Tween/Tweens.h"

namespace {

class CamTest : public GameTesting::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartRun();
    auto* go = Engine::GameObject::Create("Main Camera");
    camera = go->AddComponent<Engine::Camera>();
    cam = go->AddComponent<InkDojo::Cam>();
    cam->trelvoCamera = camera;
    cam->cameraPositionOnDojo = {0, 1, -10};
    cam->cameraPositionOnFight = {0, 4, -10};
  }
  Engine::Camera* camera = nullptr;
  InkDojo::Cam* cam = nullptr;
};

TEST_F(CamTest, MovesBetweenTheDojoAndTheFightViewInAQuarterSecond) {
  EXPECT_EQ(cam->cam(), cam);
  cam->SetCameraPosition(false);
  // A frame here is 10 ms, so the quarter second ends exactly on the 25th: after 24 the camera
  // must still be short of its goal.
  Frames(24);
  EXPECT_NE(cam->transform()->position(), cam->cameraPositionOnFight);
  Frames(1);
  EXPECT_EQ(cam->transform()->position(), cam->cameraPositionOnFight);
  cam->SetCameraPosition(true);
  Frames(25);
  EXPECT_EQ(cam->transform()->position(), cam->cameraPositionOnDojo);
}

TEST_F(CamTest, ConversionsGoThroughTheConfiguredCamera) {
  cam->transform()->SetPosition({2, 3, -10});
  // A point straight ahead of the camera lands in the middle of the screen, here 1080 x 2340
  // pixels.
  Engine::Vector2 centre = cam->WorldToScreenPoint(Engine::Vector3{2, 3, 0});
  EXPECT_FLOAT_EQ(centre.x, 540);
  EXPECT_FLOAT_EQ(centre.y, 1170);
  Engine::Vector3 world = cam->ScreenToWorldPoint(Engine::Vector3{540, 1170, 10});
  EXPECT_FLOAT_EQ(world.x, 2);
  EXPECT_FLOAT_EQ(world.y, 3);
  Engine::Ray ray = cam->ScreenPointToRay(Engine::Vector3{540, 1170, 0});
  EXPECT_FLOAT_EQ(ray.direction.z, 1);
  EXPECT_EQ(cam->WorldToScreenPoint(Engine::Vector3{5, 5, 0}).x,
            InkDojo::Cam::WorldToScreenPoint(*camera, Engine::Vector3{5, 5, 0}).x);
}

TEST_F(CamTest, ShakeReturnsTheCameraToWhereItWas) {
  cam->transform()->SetPosition({0, 1, -10});
  Frames(1);
  cam->CamShake(0.5f, 0.3f);
  Frames(5);
  EXPECT_NE(cam->transform()->position(), (Engine::Vector3{0, 1, -10}));
  // With the 5 before, 35 frames or 0.35 s have passed, longer than the 0.3 given to the shake.
  Frames(30);
  EXPECT_EQ(cam->transform()->position(), (Engine::Vector3{0, 1, -10}));
}

}  // namespace
