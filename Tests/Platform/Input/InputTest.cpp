/*
 * Queued pointer events take effect at the next BeginFrame, which also clears the edges of the
 * frame before, while the held state lasts from press to release.
 */
#include "Input/Input.h"

#include <gtest/gtest.h>

using Engine::Input;

TEST(InputTest, EdgesLastOneFrameAndHeldSpansThem) {
  Input in;
  in.QueueDown({10, 20});
  in.BeginFrame();
  EXPECT_TRUE(in.GetPointerDown());
  EXPECT_TRUE(in.GetPointer());
  EXPECT_EQ(in.pointerPosition().y, 20);
  in.QueueMove({30, 40});
  in.BeginFrame();
  EXPECT_FALSE(in.GetPointerDown());
  EXPECT_TRUE(in.GetPointer());
  EXPECT_EQ(in.pointerPosition().x, 30);
  in.QueueUp({31, 41});
  in.BeginFrame();
  EXPECT_TRUE(in.GetPointerUp());
  EXPECT_FALSE(in.GetPointer());
  in.BeginFrame();
  EXPECT_FALSE(in.GetPointerUp());
}

TEST(InputTest, TapWithinOneFrameIsSeenAndASecondPressWaitsForTheNextFrame) {
  Input in;
  in.QueueDown({1, 1});
  in.QueueUp({1, 1});
  in.QueueDown({2, 2});
  // The first press and its release share this frame. The second press stays queued, as taking it
  // too would merge two presses into one edge.
  in.BeginFrame();
  EXPECT_TRUE(in.GetPointerDown());
  EXPECT_TRUE(in.GetPointerUp());
  in.BeginFrame();
  EXPECT_TRUE(in.GetPointerDown());
  EXPECT_FALSE(in.GetPointerUp());
  EXPECT_EQ(in.pointerPosition().x, 2);
}

TEST(InputTest, ReleaseWithoutPressIsIgnored) {
  Input in;
  in.QueueUp({5, 5});
  in.BeginFrame();
  EXPECT_FALSE(in.GetPointerUp());
  EXPECT_FALSE(in.GetPointer());
}
