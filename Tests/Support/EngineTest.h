#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "App/Debug.h"
#include "App/EngineLoop.h"

namespace EngineTesting {

// A fresh engine per test, stepped by hand at a fixed step (10 ms unless a
// test says otherwise). The log capture starts empty.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr double STEP = 0.01;

  void SetUp() override {
    Engine::Debug::ClearCaptured();
    engine = std::make_unique<Engine::EngineLoop>();
  }
  void TearDown() override { engine.reset(); }

  void Frames(int n, double dt = STEP) {
    for (int i = 0; i < n; ++i) engine->Step(dt);
  }
  float Now() const { return static_cast<float>(Engine::Clock::ToSeconds(engine->clock.timeUs)); }

  std::unique_ptr<Engine::EngineLoop> engine;
};

}  // namespace EngineTesting
