/*
 * Pins down the bounds of the random ranges and the repeatability of a seeded generator.
 */
#include "App/Random.h"

#include <gtest/gtest.h>

using Engine::Random;

TEST(RandomTest, IntegerRangeExcludesItsUpperBoundAndEqualBoundsGiveMin) {
  Random r(7);
  EXPECT_EQ(r.Range(2, 2), 2);
  // Reversed bounds also give the first argument rather than a value between them.
  EXPECT_EQ(r.Range(5, 3), 5);
  bool seen[3] = {};
  for (int i = 0; i < 1000; ++i) {
    int v = r.Range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    // Values 1 to 3 land in slots 0 to 2, so each permitted value must turn up.
    seen[v - 1] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(RandomTest, FloatRangeIncludesBothBounds) {
  Random r(1);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
  for (int i = 0; i < 10000; ++i) {
    float v = r.Range(-1.0f, 1.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 1.0f);
    float u = r.value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  for (int i = 0; i < 1000; ++i) ASSERT_LE(r.insideUnitCircle().SqrMagnitude(), 1.0f);
  EXPECT_NEAR(r.onUnitSphere().Magnitude(), 1.0f, 1e-5);
}

TEST(RandomTest, SameSeedSameSequence) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  // Reseeding must work in mid-sequence too.
  a.InitState(9);
  b.InitState(9);
  EXPECT_EQ(a.value(), b.value());
}
