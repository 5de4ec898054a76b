#include "Sdl/TtfTextRasterizer.h"

#include <gtest/gtest.h>

#include "App/Debug.h"
#include "Render/Texture2D.h"

namespace {

using namespace Engine;

TEST(TtfTextRasterizerTest, ARunIsRasterisedOnceAndFreedAfterItIsNoLongerDrawn) {
  TtfFonts fonts;
  TtfTextRasterizer text(fonts);
  Texture2D* hello = text.Rasterize("DejaVuSans", 24, "Hello", TextRasterizer::NORMAL);
  ASSERT_NE(hello, nullptr);
  EXPECT_GT(hello->width(), 30);
  EXPECT_GE(hello->height(), 24);
  for (int frame = 0; frame < 10; ++frame) {
    EXPECT_EQ(text.Rasterize("DejaVuSans", 24, "Hello", TextRasterizer::NORMAL), hello);
    text.EndFrame();
  }
  EXPECT_EQ(text.rasterCount(), 1);
  // Every part of the key counts.
  EXPECT_NE(text.Rasterize("DejaVuSans", 25, "Hello", 0), hello);
  EXPECT_NE(text.Rasterize("DejaVuSans", 24, "Hello", TextRasterizer::BOLD), hello);
  EXPECT_NE(text.Rasterize("DejaVuSans", 24, "Hello!", 0), hello);
  EXPECT_EQ(text.rasterCount(), 4);
  EXPECT_EQ(text.Rasterize("DejaVuSans", 24, "", 0), nullptr);

  for (int frame = 0; frame <= TtfTextRasterizer::EXPIRY_FRAMES + 30; ++frame) text.EndFrame();
  EXPECT_EQ(text.cachedRuns(), 0u);
}

TEST(TtfTextRasterizerTest, GlyphsAreWhiteSoTheDrawCanTintThem) {
  TtfFonts fonts;
  TtfTextRasterizer text(fonts);
  Texture2D* t = text.Rasterize("DejaVuSans", 32, "W", 0);
  ASSERT_NE(t, nullptr);
  int opaque = 0;
  for (auto px : t->raw())
    if (px.a == 255) {
      ++opaque;
      EXPECT_EQ(px.r, 255);
      EXPECT_EQ(px.g, 255);
    }
  EXPECT_GT(opaque, 20);
}

TEST(TtfTextRasterizerTest, AMissingFontFallsBackAndNoFontAtAllDrawsNothing) {
  Debug::ClearCaptured();
  TtfFonts fonts;
  TtfTextRasterizer text(fonts);
  EXPECT_NE(text.Rasterize("NoSuchFont", 20, "a", 0), nullptr);
  EXPECT_NE(text.Rasterize("NoSuchFont", 21, "a", 0), nullptr);
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Warning, "Text: font NoSuchFont not found, using DejaVuSans"));
  EXPECT_EQ(Debug::CountLogged(LogLevel::Warning), 1u);

  TtfFonts none;
  none.searchPaths = {"/nonexistent"};
  TtfTextRasterizer blind(none);
  EXPECT_EQ(blind.Rasterize("DejaVuSans", 20, "a", 0), nullptr);
  EXPECT_EQ(blind.Rasterize("DejaVuSans", 30, "b", 0), nullptr);
  EXPECT_TRUE(
      Debug::HasLogged(LogLevel::Error, "Text: no font file for DejaVuSans in /nonexistent; text is not drawn"));
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 1u);
}

}  // namespace
