#include "Sdl/TtfTextRasterizer.h"

#include <gtest/gtest.h>

#include <string>

#include "App/Debug.h"
#include "Render/Texture2D.h"

namespace {

using namespace Engine;
using Image = TextRasterizer::Image;

bool Same(const Image& a, const Image& b) { return a.texture == b.texture && a.uv == b.uv; }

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
  EXPECT_FLOAT_EQ(b.uv.x * page, 1 + a.width + 1);
  EXPECT_FLOAT_EQ((1 - a.uv.yMax()) * page, 1);
  int opaque = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      Color32 px = a.texture->raw()[static_cast<size_t>(1 + y) * page + 1 + x];
      if (px.a == 255) {
        ++opaque;
        EXPECT_EQ(px.r, 255);
        EXPECT_EQ(px.g, 255);
      }
    }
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
    ASSERT_TRUE(text.Rasterize("DejaVuSans", 40, "Score " + std::to_string(frame), 0));
    text.EndFrame();
    if (frame == 1000) pagesAfterWarmUp = text.pageCount();
  }
  // About EXPIRY_FRAMES runs are alive at any time: the pages they need are
  // made once and then reused as the older runs expire.
  EXPECT_EQ(text.pageCount(), pagesAfterWarmUp);
  EXPECT_LT(text.pageCount(), TtfTextRasterizer::MAX_PAGES);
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
  EXPECT_EQ(Debug::CountLogged(LogLevel::Warning), 1u);

  TtfFonts none;
  none.searchPaths = {"/nonexistent"};
  TtfTextRasterizer blind(none);
  EXPECT_FALSE(blind.Rasterize("DejaVuSans", 20, "a", 0));
  EXPECT_FALSE(blind.Rasterize("DejaVuSans", 30, "b", 0));
  EXPECT_TRUE(Debug::HasLogged(
      LogLevel::Error,
      "Text: no font file for DejaVuSans in Fonts of the resource root, /nonexistent; text is not drawn"));
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 1u);
}

}  // namespace
