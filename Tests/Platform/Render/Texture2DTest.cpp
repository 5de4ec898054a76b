#include "Render/Texture2D.h"

#include <gtest/gtest.h>

#include "App/Debug.h"

namespace {

using Engine::Color;
using Engine::Texture2D;
using Engine::TextureWrapMode;

void ExpectColor(Color a, Color b, float eps = 1.0f / 255) {
  EXPECT_NEAR(a.r, b.r, eps);
  EXPECT_NEAR(a.g, b.g, eps);
  EXPECT_NEAR(a.b, b.b, eps);
  EXPECT_NEAR(a.a, b.a, eps);
}

TEST(Texture2DTest, PixelsAreAddressedFromTheBottomLeftAndStoredTopRowFirst) {
  Texture2D tex(3, 2);
  tex.SetPixel(0, 0, Color::Red());    // bottom-left
  tex.SetPixel(2, 1, Color::Green());  // top-right
  ExpectColor(tex.GetPixel(0, 0), Color::Red());
  ExpectColor(tex.GetPixel(2, 1), Color::Green());
  // Upload order: the top row comes first in memory.
  EXPECT_EQ(tex.raw()[2], (Engine::Color32{0, 255, 0, 255}));
  EXPECT_EQ(tex.raw()[3], (Engine::Color32{255, 0, 0, 255}));
  auto all = tex.GetPixels();
  ASSERT_EQ(all.size(), 6u);
  ExpectColor(all[0], Color::Red());
  ExpectColor(all[5], Color::Green());

  std::vector<Color> flipped(all.rbegin(), all.rend());
  tex.SetPixels(flipped);
  ExpectColor(tex.GetPixel(0, 0), Color::Green());
  ExpectColor(tex.GetPixel(2, 1), Color::Red());
}

TEST(Texture2DTest, OutOfRangeReadsFollowTheWrapModeAndWritesAreIgnored) {
  Texture2D tex(2, 1);
  tex.SetPixel(0, 0, Color::Black());
  tex.SetPixel(1, 0, Color::White());
  tex.SetPixel(5, 0, Color::Red());  // ignored
  tex.wrapMode = TextureWrapMode::Clamp;
  ExpectColor(tex.GetPixel(-3, 0), Color::Black());
  ExpectColor(tex.GetPixel(7, 4), Color::White());
  tex.wrapMode = TextureWrapMode::Repeat;
  ExpectColor(tex.GetPixel(-1, 0), Color::White());
  ExpectColor(tex.GetPixel(2, 0), Color::Black());
}

TEST(Texture2DTest, BilinearSamplingBlendsPixelCentres) {
  Texture2D tex(2, 2);
  tex.SetPixel(0, 0, Color(0, 0, 0, 1));
  tex.SetPixel(1, 0, Color(1, 0, 0, 1));
  tex.SetPixel(0, 1, Color(0, 1, 0, 1));
  tex.SetPixel(1, 1, Color(1, 1, 0, 1));
  struct Case {
    float u, v;
    Color expected;
  };
  const Case clamp[] = {
      {0.25f, 0.25f, {0, 0, 0, 1}},      // centre of pixel (0, 0)
      {0.75f, 0.75f, {1, 1, 0, 1}},      // centre of pixel (1, 1)
      {0.5f, 0.5f, {0.5f, 0.5f, 0, 1}},  // between all four
      {0.5f, 0.25f, {0.5f, 0, 0, 1}},    // between the bottom two
      {0.0f, 0.0f, {0, 0, 0, 1}},        // clamped at the edge
      {1.0f, 1.0f, {1, 1, 0, 1}},
  };
  for (const auto& c : clamp) {
    SCOPED_TRACE(testing::Message() << "u " << c.u << " v " << c.v);
    ExpectColor(tex.GetPixelBilinear(c.u, c.v), c.expected);
  }
  // Repeating, u = 0 is halfway between the last column and the first.
  tex.wrapMode = TextureWrapMode::Repeat;
  ExpectColor(tex.GetPixelBilinear(0.0f, 0.25f), Color(0.5f, 0, 0, 1));
  ExpectColor(tex.GetPixelBilinear(1.25f, 0.25f), Color(0, 0, 0, 1));
}

TEST(Texture2DTest, ApplyBumpsTheVersionAndAWrongSizedSetPixelsIsRefused) {
  Engine::Debug::ClearCaptured();
  Texture2D tex(2, 2);
  auto v = tex.version();
  tex.Apply();
  EXPECT_EQ(tex.version(), v + 1);
  tex.Fill(Color::White());
  tex.SetPixels(std::vector<Color>(3, Color::Red()));
  ExpectColor(tex.GetPixel(0, 0), Color::White());
  EXPECT_TRUE(
      Engine::Debug::HasLogged(Engine::LogLevel::Error, "Texture2D.SetPixels: 3 pixels given for a 2x2 texture"));
}

}  // namespace

namespace {

// A texture borrowing pixels kept elsewhere (a mapped cache file) hands them
// to the back ends as they are, and takes a copy of its own before anything
// reads or writes it; releasing it lets the borrowed memory go.
TEST(Texture2DTest, BorrowedPixelsAreUploadedInPlaceAndCopiedInOnFirstUse) {
  std::vector<Engine::Color32> outside{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
  bool freed = false;
  auto borrow = [&] {
    return std::shared_ptr<const Engine::Color32>(outside.data(), [&freed](const Engine::Color32*) { freed = true; });
  };

  auto read = Texture2D::Borrowing(2, 2, borrow());
  EXPECT_EQ(read->uploadData(), outside.data());
  EXPECT_FALSE(read->pixelsReleased());
  EXPECT_EQ(read->GetPixel(0, 1), Engine::Color32({1, 2, 3, 4}).ToColor());  // top row first
  EXPECT_TRUE(freed);
  EXPECT_NE(read->uploadData(), outside.data());
  read->SetPixel(0, 1, Color(0, 0, 0, 0));
  EXPECT_EQ(outside[0], Engine::Color32({1, 2, 3, 4}));  // the copy is the texture's own

  freed = false;
  auto raster = Texture2D::Borrowing(2, 2, borrow());
  raster->readable = false;
  raster->ReleasePixels();
  EXPECT_TRUE(freed);
  EXPECT_TRUE(raster->pixelsReleased());
  EXPECT_EQ(raster->uploadData(), nullptr);
  EXPECT_TRUE(raster->raw().empty());
}

}  // namespace
