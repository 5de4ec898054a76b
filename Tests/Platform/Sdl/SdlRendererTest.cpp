#include "Sdl/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "App/Debug.h"
#include "Render/DrawList.h"
#include "Render/Texture2D.h"

namespace {

using namespace Engine;

// An SDL software renderer drawing into a 4 x 4 surface.
class SdlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::ClearCaptured();
    surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer);
  }
  void TearDown() override {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }

  // One quad over the whole target showing `texture`.
  static DrawList Covering(Texture2D& texture) {
    DrawList list;
    list.targetWidth = list.targetHeight = 4;
    const Vector2 corners[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(&texture, corners, uvs, Color32{255, 255, 255, 255});
    return list;
  }
  Color32 Pixel(int x, int y) const {
    SDL_RenderPresent(renderer);
    return static_cast<const Color32*>(surface->pixels)[y * surface->pitch / 4 + x];
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(SdlRendererTest, AWindowsRendererFreesOnlyUnreadablePixelsOnceUploaded) {
  const Color32 red{255, 0, 0, 255};
  struct Case {
    bool releases;
    bool readable;
    bool kept;
  };
  for (const Case c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}}) {
    SdlRenderer replay(renderer);
    replay.releasesUploadedPixels = c.releases;
    Texture2D texture(2, 2);
    texture.Fill(Color::Red());
    texture.readable = c.readable;
    DrawList list = Covering(texture);
    replay.Draw(list);
    EXPECT_EQ(Pixel(1, 1), red) << c.releases << c.readable;
    EXPECT_EQ(texture.pixelsReleased(), !c.kept) << c.releases << c.readable;
    // Drawn again from the driver's copy, with nothing logged.
    replay.Draw(list);
    EXPECT_EQ(Pixel(2, 2), red);
    EXPECT_EQ(replay.uploads(), 1);
  }
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 0u);
}

// Freed pixels read as clear and take no writes; a renderer that never saw
// the texture says once that it has nothing to upload, and goes on.
TEST_F(SdlRendererTest, ATextureWithoutPixelsIsNamedOnceAndNotDrawn) {
  Texture2D texture(2, 2);
  texture.Fill(Color::Red());
  texture.readable = false;
  texture.ReleasePixels();
  ASSERT_TRUE(texture.pixelsReleased());
  EXPECT_EQ(texture.GetPixel(0, 0), Color(0, 0, 0, 0));
  texture.SetPixel(0, 0, Color::White());
  texture.Fill(Color::White());
  EXPECT_TRUE(texture.GetPixels().empty());
  EXPECT_EQ(texture.GetPixelBilinear(0.5f, 0.5f), Color(0, 0, 0, 0));

  SdlRenderer replay(renderer);
  DrawList list = Covering(texture);
  replay.Draw(list);
  replay.Draw(list);
  EXPECT_EQ(replay.uploads(), 0);
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 1u);
  EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Error, "has no pixels left to upload"));
}

}  // namespace
