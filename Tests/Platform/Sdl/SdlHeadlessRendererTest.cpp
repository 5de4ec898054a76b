#include "Sdl/SdlHeadlessRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Render/Screen.h"
#include "Support/EngineTest.h"

namespace {

using namespace Engine;

TEST(SdlHeadlessRendererTest, ScreenshotSpecsAreFrameColonFile) {
  struct Case {
    const char* request;
    bool ok;
    int64_t frame;
    const char* path;
  };
  const Case cases[] = {{"60:shot.png", true, 60, "shot.png"},
                        {"1:dir/a:b.png", true, 1, "dir/a:b.png"},  // the first colon splits
                        {"0:shot.png", false, 0, ""},
                        {"-3:shot.png", false, 0, ""},
                        {"x:shot.png", false, 0, ""},
                        {"60:", false, 0, ""},
                        {"shot.png", false, 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    int64_t frame = 0;
    std::string path, error;
    EXPECT_EQ(SdlHeadlessRenderer::ParseScreenshot(c.request, frame, path, error), c.ok);
    if (c.ok) {
      EXPECT_EQ(frame, c.frame);
      EXPECT_EQ(path, c.path);
    } else {
      EXPECT_EQ(error, std::string("--screenshot wants FRAME:FILE.png with FRAME >= 1, got '") + c.request + "'");
    }
  }
}

class SdlHeadlessRendererFrames : public EngineTesting::EngineTest {
 protected:
  void TearDown() override {
    EngineTest::TearDown();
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
  Frames(5);
  renderer.Detach(*engine);
  EXPECT_EQ(renderer.saved(), (std::vector<std::string>{(dir / "two.png").string(), (dir / "four.png").string()}));
  EXPECT_EQ(renderer.failures(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "four.png"));
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Info, "Screenshot of frame 2: " + (dir / "two.png").string()));
  std::filesystem::remove_all(dir);
}

}  // namespace
