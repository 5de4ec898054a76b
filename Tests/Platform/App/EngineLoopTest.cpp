/*
 * Checks which state belongs to an engine run and what happens to it when two runs overlap. One
 * test replaces a run by a newer one, the other nests a short-lived run inside a longer one. Both
 * then read the static accessors, which must answer for the run that is current.
 */
#include "App/EngineLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/Behaviour.h"
#include "Core/GameObject.h"
#include "Core/Scene.h"
#include "Render/Camera.h"
#include "Render/Screen.h"

using namespace Engine;

namespace {

// Leaves a trace of its own teardown in whichever scene is current then.
class LastWords : public Behaviour {
 protected:
  // The object appears in the current scene, so a hook run against the wrong loop shows up there
  // as an extra root.
  void OnDestroy() override { GameObject::Create("Last words"); }
};

TEST(EngineLoopTest, ARunStartsCleanOfWhatAnEarlierRunLeft) {
  auto engine = std::make_unique<EngineLoop>();
  Screen::SetResolution(720, 1280);
  GameObject::Create(Camera::MAIN_NAME)->AddComponent<Camera>();
  GameObject::Create("Speaker")->AddComponent<LastWords>();
  ASSERT_NE(Camera::main(), nullptr);

  // The next run is built before the first is gone, as `engine = ...` does.
  engine = std::make_unique<EngineLoop>();
  EXPECT_EQ(EngineLoop::Current(), engine.get()) << "the new run stays current once the old one is gone";
  EXPECT_EQ(Screen::width(), Screen::DEFAULT_WIDTH);
  EXPECT_EQ(Screen::height(), Screen::DEFAULT_HEIGHT);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(engine->scenes().activeScene()->Roots().empty())
      << "the old run's teardown hooks acted on the old run, not on this one";
  // Creating an object proves the new run still has a usable scene after the old one's teardown.
  EXPECT_NE(GameObject::Create("Works"), nullptr);
}

TEST(EngineLoopTest, ALoopBuiltInsideAnotherHasItsOwnCamerasUntilItGoes) {
  EngineLoop outer;
  auto* camera = GameObject::Create(Camera::MAIN_NAME)->AddComponent<Camera>();
  {
    EngineLoop inner;
    EXPECT_EQ(Camera::main(), nullptr);
    auto* own = GameObject::Create(Camera::MAIN_NAME)->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), own);
  }
  EXPECT_EQ(EngineLoop::Current(), &outer);
  EXPECT_EQ(Camera::main(), camera);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
