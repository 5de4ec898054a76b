/*
 * Text runs are rasterised once, packed into shared texture pages and handed out as a texture with
 * a uv rectangle. The tests follow a run through its life: the key it is cached under, its place
 * on a page, its expiry after enough EndFrame calls without use, and its upload by SdlRenderer.
 * Expiry is counted in EndFrame calls, so a test has to make them itself. The last test draws the
 * same runs with and without releasing uploaded pixels and expects identical pictures.
 */
#include "Sdl/TtfTextRasterizer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "App/Debug.h"
#include "Render/DrawList.h"
#include "Render/Texture2D.h"
#include "Sdl/SdlRenderer.h"

namespace {

using namespace Engine;
using Image = TextRasterizer::Image;

// The same spot on the same page means that the cached run was handed out again.
bool Same(const Image& a, const Image& b) { return a.texture == b.texture && a.uv == b.uv; }

// Ages the cached runs without asking for any of them, so that they can expire.
void EndFrames(TtfTextRasterizer& text, int n) {
  for (int i = 0; i < n; ++i) text.EndFrame();
}

TEST(TtfTextRasterizerTest, ARunIsRasterisedOnceAndEveryPartOfTheKeyCounts) {
  TtfFonts fonts;
  TtfTextRasterizer text(fonts);
  Image hello = text.Rasterize("DejaVuSans", 24, "Hello", TextRasterizer::NORMAL);
  ASSERT_TRUE(hello);
  EXPECT_GT(hello.width, 30);
  EXPECT_GE(hello.height, 24);
  for (int frame = 0; frame < 10; ++frame) {
    EXPECT_TRUE(Same(text.Rasterize("DejaVuSans", 24, "Hello", TextRasterizer::NORMAL), hello));
    text.EndFrame();
  }
  EXPECT_EQ(text.rasterCount(), 1);
  EXPECT_FALSE(Same(text.Rasterize("DejaVuSans", 25, "Hello", 0), hello));
  EXPECT_FALSE(Same(text.Rasterize("DejaVuSans", 24, "Hello", TextRasterizer::BOLD), hello));
  EXPECT_FALSE(Same(text.Rasterize("DejaVuSans", 24, "Hello!", 0), hello));
  // One for the first run and one each for the other size, style and text; the ten repeated frames
  // added none.
  EXPECT_EQ(text.rasterCount(), 4);
  EXPECT_FALSE(text.Rasterize("DejaVuSans", 24, "", 0));
}

TEST(TtfTextRasterizerTest, RunsShareAPageWithWhiteGlyphsInsideTheirOwnPadding) {
  TtfFonts fonts;
  TtfTextRasterizer text(fonts);
  Image a = text.Rasterize("DejaVuSans", 32, "W", 0);
  Image b = text.Rasterize("DejaVuSans", 32, "Score 1200", 0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a.texture, b.texture);
  EXPECT_EQ(text.pageCount(), 1u);
  const int page = TtfTextRasterizer::PAGE_SIZE;
  // a sits at the top-left corner, after one pixel of padding; b to its right
  // with one clear column between them.
  EXPECT_FLOAT_EQ(a.uv.x * page, 1);
  // In pixels: one of padding, the width of a, then the clear column.
  EXPECT_FLOAT_EQ(b.uv.x * page, 1 + a.width + 1);
  // uv counts y from the bottom and pixel rows run from the top, so 1 - yMax is the run's upper
  // edge.
  EXPECT_FLOAT_EQ((1 - a.uv.yMax()) * page, 1);
  int opaque = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      // Rows are a whole page wide; the added ones step over the padding above and to the left.
      Color32 px = a.texture->raw()[static_cast<size_t>(1 + y) * page + 1 + x];
      // Only fully opaque pixels are looked at; partly covered edge pixels are left out.
      if (px.a == 255) {
        ++opaque;
        EXPECT_EQ(px.r, 255);
        EXPECT_EQ(px.g, 255);
      }
    }
  // Without this the colour checks would also pass on a blank glyph, where the loop finds nothing
  // to compare.
  EXPECT_GT(opaque, 20);
  for (int y = 0; y < a.height; ++y) EXPECT_EQ(a.texture->raw()[static_cast<size_t>(1 + y) * page + 1 + a.width].a, 0);
}

TEST(TtfTextRasterizerTest, AChangingCounterReusesItsPageOnceOldRunsExpire) {
  TtfFonts fonts;
  TtfTextRasterizer text(fonts);
  Image big = text.Rasterize("DejaVuSans", 20, std::string(600, 'x'), 0);  // wider than a page
  ASSERT_TRUE(big);
  EXPECT_EQ(big.width, big.texture->width());  // its own texture
  size_t pagesAfterWarmUp = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    // A new text in each frame is a new key, so every pass needs fresh room on a page.
    ASSERT_TRUE(text.Rasterize("DejaVuSans", 40, "Score " + std::to_string(frame), 0));
    text.EndFrame();
    // The yardstick: the 1999 frames that follow must not add a page to this count.
    if (frame == 1000) pagesAfterWarmUp = text.pageCount();
  }
  // About EXPIRY_FRAMES runs are alive at any time: the pages they need are
  // made once and then reused as the older runs expire.
  EXPECT_EQ(text.pageCount(), pagesAfterWarmUp);
  EXPECT_LT(text.pageCount(), TtfTextRasterizer::MAX_PAGES);
  // The 31 extra frames allow for expired runs that are not dropped at once.
  EXPECT_LE(text.cachedRuns(), static_cast<size_t>(TtfTextRasterizer::EXPIRY_FRAMES + 31));
  EndFrames(text, TtfTextRasterizer::EXPIRY_FRAMES + 31);
  EXPECT_EQ(text.cachedRuns(), 0u);
}

TEST(TtfTextRasterizerTest, AMissingFontFallsBackAndNoFontAtAllDrawsNothing) {
  Debug::ClearCaptured();
  TtfFonts fonts;
  TtfTextRasterizer text(fonts);
  EXPECT_TRUE(text.Rasterize("NoSuchFont", 20, "a", 0));
  EXPECT_TRUE(text.Rasterize("NoSuchFont", 21, "a", 0));
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Warning, "Text: font NoSuchFont not found, using DejaVuSans"));
  // Two sizes of the missing font were asked for, yet the warning comes once.
  EXPECT_EQ(Debug::CountLogged(LogLevel::Warning), 1u);

  TtfFonts none;
  // This leaves only the resource root and a folder that does not exist to look in, so even the
  // default font cannot be found.
  none.searchPaths = {"/nonexistent"};
  TtfTextRasterizer blind(none);
  EXPECT_FALSE(blind.Rasterize("DejaVuSans", 20, "a", 0));
  EXPECT_FALSE(blind.Rasterize("DejaVuSans", 30, "b", 0));
  EXPECT_TRUE(Debug::HasLogged(
      LogLevel::Error,
      "Text: no font file for DejaVuSans in Fonts of the resource root, /nonexistent; text is not drawn"));
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 1u);
}

// Draws runs at 1:1 side by side into a fresh 128 x 40 target, rasterising
// them in turn between frames; `releases` as a window's renderer does.
std::vector<Color32> DrawRuns(TtfTextRasterizer& text, SdlRenderer& replay, SDL_Renderer* renderer,
                              SDL_Surface* surface, const std::vector<std::string>& runs) {
  // The list is never emptied, so each frame draws the earlier runs again together with the new
  // one.
  DrawList list;
  list.targetWidth = surface->w;
  list.targetHeight = surface->h;
  float x = 0;
  for (const std::string& run : runs) {
    Image image = text.Rasterize("DejaVuSans", 24, run, 0);
    // ASSERT_TRUE cannot be used in a function that returns a value, hence the check and the
    // separate skip.
    EXPECT_TRUE(image);
    if (!image) continue;
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    const Vector2 corners[4] = {{x, 0}, {x + w, 0}, {x + w, h}, {x, h}};
    // Texture rows run from the top, so the uv rectangle is turned over: its yMax becomes the
    // upper edge.
    const float top = 1 - image.uv.yMax(), bottom = 1 - image.uv.y;
    const Vector2 uvs[4] = {{image.uv.x, top}, {image.uv.xMax(), top}, {image.uv.xMax(), bottom}, {image.uv.x, bottom}};
    list.AddQuad(image.texture, corners, uvs, Color32{255, 255, 255, 255});
    x += w + 3;
    replay.Draw(list);  // a frame per run: each later one reaches a page already uploaded
    text.EndFrame();
  }
  // SDL may hold back draw commands until the frame is presented, so the pixels are read only
  // after this.
  SDL_RenderPresent(renderer);
  const auto* pixels = static_cast<const Color32*>(surface->pixels);
  // Copied, because the caller frees the surface. This reads it as one block, which needs 32-bit
  // RGBA pixels and rows without padding.
  return {pixels, pixels + surface->w * surface->h};
}

// The window frees a page's pixels once it holds them; runs placed on it
// later go to the driver as their own rectangles, and every run is drawn
// as from a page kept whole.
TEST(TtfTextRasterizerTest, APageFreedByTheWindowStillDrawsRunsAddedLater) {
  const std::vector<std::string> runs = {"W", "Score 1200", "Stage 3"};
  std::vector<Color32> drawn[2];
  for (int window = 0; window < 2; ++window) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 160, 40, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(surface && renderer);
    {
      // The inner block ends the replay before its SDL_Renderer is destroyed below.
      TtfFonts fonts;
      TtfTextRasterizer text(fonts);
      SdlRenderer replay(renderer);
      // The first pass keeps the pixels and is the reference; the second lets them go after
      // upload.
      replay.releasesUploadedPixels = window == 1;
      drawn[window] = DrawRuns(text, replay, renderer, surface, runs);
      ASSERT_EQ(text.pageCount(), 1u);
      // The run is still cached, so this only fetches the page it lies on.
      Texture2D* page = text.Rasterize("DejaVuSans", 24, "W", 0).texture;
      EXPECT_EQ(page->pixelsReleased(), window == 1);
      EXPECT_TRUE(page->patches().empty());
      // One upload for each run: the frame that first draws a run sends it, and redrawing earlier
      // ones sends nothing.
      EXPECT_EQ(replay.uploads(), 3);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  int differing = 0, lit = 0;
  for (size_t i = 0; i < drawn[0].size(); ++i) {
    differing += drawn[0][i] != drawn[1][i];
    lit += drawn[0][i].a > 0;
  }
  // Two empty pictures would also be equal, so something must have been drawn.
  EXPECT_GT(lit, 100);
  EXPECT_EQ(differing, 0);
}

}  // namespace
