/*
 * Checks how a viewport is fitted into a render target and how target points turn into picture
 * coordinates. A table pairs target sizes with the rectangle expected from Fit, and a second test
 * sends points through ToPicture on fitted viewports.
 */
#include "Render/Viewport.h"

#include <gtest/gtest.h>

namespace {

using Engine::Vector2;
using Engine::Viewport;

TEST(ViewportTest, PortraitTargetsFillAndLandscapeOnesKeepAPortraitPictureCentred) {
  struct Case {
    int width, height;
    Viewport expected;
  };
  // A landscape target gets a width of height * height / width, but at least height * 9 / 16, and
  // the picture is centred. 1280 x 720 gives 405 and x = 437, from 437.5; 2560 x 1080 would give
  // 456 and is held at 608.
  const Case cases[] = {
      {720, 1280, {0, 0, 720, 1280}},    {1080, 2400, {0, 0, 1080, 2400}},  // any portrait ratio fills
      {1536, 2048, {0, 0, 1536, 2048}},  {1000, 1000, {0, 0, 1000, 1000}},
      {1001, 1000, {1, 0, 999, 1000}},                                       // only just landscape: nearly all of it
      {1280, 720, {437, 0, 405, 720}},                                       // the same screen turned upright
      {1920, 1080, {656, 0, 608, 1080}}, {2560, 1080, {976, 0, 608, 1080}},  // never narrower than 9:16
      {4000, 10, {1997, 0, 6, 10}},      {0, 0, {0, 0, 1, 1}},               // degenerate sizes count as one pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const Viewport v = Viewport::Fit(c.width, c.height);
    EXPECT_EQ(v.x, c.expected.x);
    EXPECT_EQ(v.y, c.expected.y);
    EXPECT_EQ(v.width, c.expected.width);
    EXPECT_EQ(v.height, c.expected.height);
  }
}

TEST(ViewportTest, TargetPointsMapIntoThePictureWithTheOriginAtTheBottomLeft) {
  const Viewport v = Viewport::Fit(1280, 720);
  EXPECT_EQ(v.ToPicture({437, 0}, 720), Vector2(0, 0));
  // The left bar's 437 px come off x: 640 - 437 = 203.
  EXPECT_EQ(v.ToPicture({640, 360}, 720), Vector2(203, 360));
  EXPECT_EQ(v.ToPicture({10, 700}, 720), Vector2(-427, 700)) << "a point in a bar lies outside the picture";
  EXPECT_EQ(Viewport::Fit(720, 1280).ToPicture({5, 6}, 1280), Vector2(5, 6));
}

}  // namespace
