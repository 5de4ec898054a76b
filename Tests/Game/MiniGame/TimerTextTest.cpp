/*
 * Checks the countdown label in two ways: against literal texts for chosen values, and against
 * Reference, a slow formatter built on fmt, over long runs of floats. Reference is itself held to
 * the literal texts, so the sweeps can rely on it.
 */
#include "MiniGame/TimerText.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using InkDojo::TimerText;

// The label as the general formatter writes it, digit for digit.
std::string Reference(float seconds) {
  // Negative values and NaN both fail v >= 0 and become 0, while infinity is capped at the largest
  // float. Negative zero passes the test and prints as -0.
  auto part = [](float v) {
    if (!(v >= 0)) v = 0;
    v = std::fmin(v, std::numeric_limits<float>::max());
    return fmt::format("{}{:.0f}", v <= 9 ? "0" : "", v);
  };
  const float s = std::floor(seconds);
  // Flooring rounds down below zero too: -0.25 gives s = -1, shown as 00, and 0.75 * 100 = 75
  // hundredths. For infinity the difference is NaN, hence 00.
  const float c = std::floor((seconds - s) * 100);
  return part(s) + ":" + part(c);
}

TEST(TimerTextTest, ShowsSecondsAndHundredths) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {{0, "00:00"},
                        {-0.0f, "0-0:00"},  // negative zero keeps its sign, as it always showed
                        {0.5f, "00:50"},
                        {4.4f, "04:40"},
                        {9.999f, "09:99"},
                        {10, "10:00"},
                        {125, "125:00"},
                        {-5, "00:00"},
                        {-0.25f, "00:75"},
                        {std::nanf(""), "00:00"},
                        {-inf, "00:00"},
                        {inf, "340282346638528859811704183484516925440:00"},
                        {16777216, "16777216:00"},
                        {1e15f, "999999986991104:00"},
                        {1e20f, "100000002004087734272:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(TimerText::Format(c.seconds), c.text);
    EXPECT_EQ(TimerText::Format(c.seconds), Reference(c.seconds));
  }
}

TEST(TimerTextTest, MatchesTheGeneralFormatterOverEveryFrameOfAStroke) {
  // Every value a countdown of 1/60 s steps passes, and a spread of floats
  // around each power of two up to past 2^53.
  float t = 130;
  while (t > -1) {
    ASSERT_EQ(TimerText::Format(t), Reference(t)) << t;
    t -= 1.0f / 60;
  }
  // From 2^23 up a float has no fraction, so the hundredths there are 00.
  for (int e = -10; e < 60; ++e) {
    const float base = std::ldexp(1.0f, e);
    float v = base;
    for (int i = 0; i < 64; ++i, v = std::nextafter(v, 0.0f)) ASSERT_EQ(TimerText::Format(v), Reference(v)) << v;
    v = base;
    for (int i = 0; i < 64; ++i, v = std::nextafter(v, std::numeric_limits<float>::infinity()))
      ASSERT_EQ(TimerText::Format(v), Reference(v)) << v;
  }
}

}  // namespace
