/*
 * Checks the text form of integer counters in both directions: writing with comma groups, with or
 * without padding to two digits, and reading back text grouped in several styles. Tables pair
 * inputs with results, and a last test feeds padded output to the parser.
 */
#include "Tween/CounterText.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Engine::CounterText;

TEST(CounterText, FormatsWithCommaGroups) {
  struct Case {
    int value;
    const char* thousands;
    const char* zeroZero;
  };
  // Padding counts digits and not the sign, so -7 becomes -07. INT_MIN is listed because its
  // magnitude does not fit an int.
  const Case cases[] = {
      {0, "0", "00"},
      {7, "7", "07"},
      {12, "12", "12"},
      {999, "999", "999"},
      {1000, "1,000", "1,000"},
      {1234, "1,234", "1,234"},
      {1234567, "1,234,567", "1,234,567"},
      {-7, "-7", "-07"},
      {-1234, "-1,234", "-1,234"},
      {INT_MAX, "2,147,483,647", "2,147,483,647"},
      {INT_MIN, "-2,147,483,648", "-2,147,483,648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(CounterText::FormatThousands(c.value), c.thousands);
    EXPECT_EQ(CounterText::FormatZeroZeroComma(c.value), c.zeroZero);
  }
}

TEST(CounterText, ParsesGroupedNumbersOfAnyCulture) {
  struct Case {
    const char* text;
    int value;
  };
  // A point separates groups here, never decimals. Literals are split after the byte escapes
  // because a hex escape would swallow the digits that follow.
  const Case ok[] = {
      {"0", 0},
      {"00", 0},
      {"07", 7},
      {"1234", 1234},
      {"1,234", 1234},
      {"1.234", 1234},
      {"1 234", 1234},
      {"1\xE2\x80\x89"
       "234",
       1234},  // thin space
      {"1\xC2\xA0"
       "234\xC2\xA0"
       "567",
       1234567},  // no-break space
      {"12'345", 12345},
      {"-1,234", -1234},
      {"+5", 5},
      {"  2,000 ", 2000},
      {"2,147,483,647", INT_MAX},
      {"-2,147,483,648", INT_MIN},
  };
  for (const auto& c : ok) {
    SCOPED_TRACE(c.text);
    // Starts at a value no row expects, so a parser that writes nothing fails.
    int v = -99;
    EXPECT_TRUE(CounterText::TryParseThousands(c.text, v));
    EXPECT_EQ(v, c.value);
  }
  // Groups after the first need three digits and one kind of separator throughout; 2,147,483,648
  // is one above INT_MAX.
  const char* bad[] = {"",     " ",      "-",         "abc", "1,23", "1.5",           "1234,567",   ",123",
                       "123,", "1,,234", "1,234.567", "12a", "1 2",  "2,147,483,648", "99999999999"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    int v = 42;
    EXPECT_FALSE(CounterText::TryParseThousands(text, v));
    EXPECT_EQ(v, 42) << "left untouched";
  }
}

TEST(CounterText, ParsesWhatItFormats) {
  for (int v : {0, 5, 42, 999, 1000, 65432, 1000000, -3, -45678}) {
    int back = 0;
    ASSERT_TRUE(CounterText::TryParseThousands(CounterText::FormatZeroZeroComma(v), back)) << v;
    EXPECT_EQ(back, v);
  }
}

}  // namespace
