/*
 * Checks that the headless renderer draws and saves only the frames asked for by number. Requests
 * are made before Attach, the engine is then stepped past the last one, and Detach comes before
 * the results are read.
 */
#include "Sdl/SdlHeadlessRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Render/Screen.h"
#include "Support/EngineTest.h"

namespace {

using namespace Engine;

class SdlHeadlessRendererFrames : public EngineTesting::EngineTest {
 protected:
  void TearDown() override {
    EngineTest::TearDown();
    // Attach set the global Screen to 32 x 64, which would otherwise carry over into later tests.
    Screen::Reset();
  }
};

TEST_F(SdlHeadlessRendererFrames, OnlyTheFramesAskedForAreSaved) {
  auto dir = std::filesystem::path(INKDOJO_BINARY_DIR) / "headless-shots";
  std::filesystem::create_directories(dir);
  SdlHeadlessRenderer renderer(32, 64);
  renderer.RequestScreenshot(2, (dir / "two.png").string());
  renderer.RequestScreenshot(4, (dir / "four.png").string());
  renderer.Attach(*engine);
  EXPECT_EQ(Screen::width(), 32);
  Frames(1);
  // Nothing is drawn, and nothing made to draw with, before the first frame saved.
  EXPECT_FALSE(renderer.drawing());
  // Reaches frame 5, one past the last request, so a screenshot too many would show in saved().
  Frames(4);
  EXPECT_TRUE(renderer.drawing());
  renderer.Detach(*engine);
  EXPECT_EQ(renderer.saved(), (std::vector<std::string>{(dir / "two.png").string(), (dir / "four.png").string()}));
  EXPECT_EQ(renderer.failures(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "four.png"));
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Info, "Screenshot of frame 2: " + (dir / "two.png").string()));
  std::filesystem::remove_all(dir);
}

}  // namespace
