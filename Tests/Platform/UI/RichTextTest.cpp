/*
 * Checks rich-text parsing by flattening the parsed runs into one compact string and comparing it
 * with a literal, so each table row shows the whole result, styles included. The tables cover
 * well-formed tags, tags that stay visible as text, and parsing with tags switched off. Colour
 * parsing is checked separately, component by component.
 */
#include "UI/RichText.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

// "text" plus its style as prefixes: #RRGGBBAA: b: i: s40:, a line break as "/".
std::string Describe(const std::vector<TextRun>& runs) {
  std::string out;
  for (const auto& r : runs) {
    // The bar marks a run boundary, so a row also fails when the text is right but is cut into the
    // wrong number of runs.
    if (!out.empty()) out += "|";
    if (r.lineBreak) {
      out += "/";
      continue;
    }
    if (r.hasColor) {
      // Rounding undoes the division by 255, so 128 / 255 comes back as 128 (80 in hex). Plain
      // truncation could land one lower after float error.
      auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
      out +=
          fmt::format("#{:02X}{:02X}{:02X}{:02X}:", byte(r.color.r), byte(r.color.g), byte(r.color.b), byte(r.color.a));
    }
    if (r.bold) out += "b:";
    if (r.italic) out += "i:";
    // Size 0 means the run has no size of its own, so it gets no prefix.
    if (r.size) out += fmt::format("s{}:", r.size);
    out += r.text;
  }
  return out;
}

TEST(RichTextTest, ParsesTagsIntoRuns) {
  struct Case {
    const char* source;
    const char* runs;
  } cases[] = {
      {"STAGE 3", "STAGE 3"},
      {"<color=#FFFF00>12</color> GOLD EARNED!\n<color=#FFFF00>STAGE 3</color> UNLOCKED!",
       "#FFFF00FF:12| GOLD EARNED!|/|#FFFF00FF:STAGE 3| UNLOCKED!"},
      // Nested colours: the inner one wins until it closes.
      {"<color=red>a<color=#00FF0080>b</color>c</color>d", "#FF0000FF:a|#00FF0080:b|#FF0000FF:c|d"},
      {"<b>B<i>BI</i></b><size=40>L</size>", "b:B|b:i:BI|s40:L"},
      {"<COLOR=\"Yellow\">x</COLOR>", "#FFFF00FF:x"},
      {"a<br>b\nc<br/>", "a|/|b|/|c|/"},
      {"\n\n", "/|/"},
      {"a\r\nb\rc", "a|/|bc"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(RichText::Parse(c.source)), c.runs) << c.source;
}

// Rejected tags do not split the text around them: the unclosed bold row stays a single run with
// no bar in it.
TEST(RichTextTest, UnknownMalformedAndUnpairedTagsAreShownAsText) {
  struct Case {
    const char* source;
    const char* runs;
  } cases[] = {
      {"<foo>x</foo>", "<foo>x</foo>"},
      {"<color=#GGHHII>x</color>", "<color=#GGHHII>x</color>"},
      {"<color=#FFF>x</color>", "<color=#FFF>x</color>"},
      {"<color=>x</color>", "<color=>x</color>"},
      {"<size=big>x</size>", "<size=big>x</size>"},
      {"<size=0>x</size>", "<size=0>x</size>"},
      {"<b>bold", "<b>bold"},
      {"plain</b>", "plain</b>"},
      {"<color=red unclosed", "<color=red unclosed"},
      {"a < b > c", "a < b > c"},
      {"<<b>x</b>", "<|b:x"},
      {"<b>x</b=1>", "<b>x</b=1>"},
      // One good pair among bad tags still applies.
      {"<b>x<i>y</b>", "b:x<i>y"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(RichText::Parse(c.source)), c.runs) << c.source;
}

// With the second argument false, newlines still break lines, but tags, the br tag included, come
// through as ordinary characters.
TEST(RichTextTest, PlainLabelsOnlyBreakLines) {
  EXPECT_EQ(Describe(RichText::Parse("<b>x</b>\ny<br>", false)), "<b>x</b>|/|y<br>");
  EXPECT_EQ(RichText::PlainText(RichText::Parse("<color=red>HIT</color> ×3\nok")), "HIT ×3\nok");
}

TEST(RichTextTest, ColourValues) {
  // Reused by the calls below: ParseColor writes its result here and returns whether the string
  // was a colour.
  Color c;
  ASSERT_TRUE(RichText::ParseColor("#FF800040", c));
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_FLOAT_EQ(c.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(c.a, 64 / 255.0f);
  ASSERT_TRUE(RichText::ParseColor("orange", c));
  EXPECT_EQ(c, (Color{1, 165 / 255.0f, 0, 1}));
  EXPECT_FALSE(RichText::ParseColor("#12345", c));
  EXPECT_FALSE(RichText::ParseColor("notacolour", c));
}

}  // namespace
