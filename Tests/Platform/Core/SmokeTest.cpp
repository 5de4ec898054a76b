/*
 * Creates one object under a live engine loop and expects one step to count one frame.
 */
#include <gtest/gtest.h>

#include "App/EngineLoop.h"
#include "Core/GameObject.h"

TEST(EngineSmoke, CreatesAnObject) {
  Engine::EngineLoop engine;
  auto* go = Engine::GameObject::Create("A");
  ASSERT_NE(go, nullptr);
  engine.Step(0.01);
  EXPECT_EQ(engine.clock.frameCount, 1);
}
