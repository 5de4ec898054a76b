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
