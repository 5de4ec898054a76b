/*
 * Lays out short strings with fixed-width metrics, so each expected position can be worked out by
 * hand. Text goes through the rich-text parser, then into the layout builder with a rectangle and
 * settings, and the tests read back lines and runs. Y grows upwards, so a line's top is larger
 * than its baseline and later lines have smaller tops. The last test goes through a real label
 * component instead, to check when its layout is rebuilt.
 */
#include "UI/TextLayout.h"

#include <gtest/gtest.h>

#include "Platform/UI/UITestSupport.h"
#include "UI/FixedFontMetrics.h"
#include "UI/RectTransform.h"
#include "UI/Text.h"

using namespace Engine;

namespace EngineTesting {
namespace {

// With the fixed metrics a character of size 20 is 10 wide and a line 20 high.
TextLayout Lay(const char* text, TextSettings s) {
  return TextLayout::Build(RichText::Parse(text), s, FixedFontMetrics::Instance());
}

// The rectangle's lower-left corner is at the origin, so its top edge is at y = h.
TextSettings Box(float w, float h, int size = 20) {
  TextSettings s;
  s.fontSize = size;
  s.rect = {0, 0, w, h};
  return s;
}

// Sized by the line count rather than by the runs, so a blank line, which has no text, still shows
// up as an empty string.
std::vector<std::string> LineTexts(const TextLayout& layout) {
  std::vector<std::string> lines(layout.lines.size());
  for (const auto& r : layout.runs) lines[r.line] += r.text;
  return lines;
}

TEST(TextLayoutTest, WrapsAtSpacesAndInsideOverlongWords) {
  using V = std::vector<std::string>;
  // Ten characters fit in 100. "hello world" has eleven and needs 110, so each word gets its own
  // line.
  EXPECT_EQ(LineTexts(Lay("hello world again", Box(100, 100))), (V{"hello", "world", "again"}));
  EXPECT_EQ(LineTexts(Lay("abcdefghijklmnop", Box(100, 100))), (V{"abcdefghij", "klmnop"}));
  EXPECT_EQ(LineTexts(Lay("one\n\ntwo", Box(100, 100))), (V{"one", "", "two"}));
  // A word spanning two runs stays whole.
  EXPECT_EQ(LineTexts(Lay("ab <b>cd</b>e", Box(55, 100))), (V{"ab", "cde"}));
  TextSettings noWrap = Box(100, 100);
  noWrap.wrap = false;
  EXPECT_EQ(LineTexts(Lay("hello world again", noWrap)), (V{"hello world again"}));
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheRectangle) {
  TextSettings s = Box(100, 100);
  // Centred on the origin, so the edges are at -50 and 50 on both axes.
  s.rect = {-50, -50, 100, 100};
  s.alignment = TextAnchor::MiddleCenter;
  TextLayout l = Lay("hello world again", s);
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_FLOAT_EQ(l.lines[0].top, 30);  // 60 high block centred in 100
  // The baseline lies 0.8 of the font size below the top: 30 - 16 = 14.
  EXPECT_FLOAT_EQ(l.lines[0].baseline, 14);
  // "hello" is 50 wide, so centring starts it at -25.
  EXPECT_FLOAT_EQ(l.lines[0].x, -25);
  EXPECT_FLOAT_EQ(l.lines[2].top, -10);

  s.alignment = TextAnchor::LowerRight;
  l = Lay("hi  \nlonger", s);  // trailing spaces do not push the line off the edge
  // "hi" without its spaces is 20 wide and ends at the right edge: 50 - 20 = 30.
  EXPECT_FLOAT_EQ(l.lines[0].x, 30);
  EXPECT_FLOAT_EQ(l.lines[0].width, 20);
  // Two lines are 40 high and rest on the bottom edge at -50, so the last one starts at -30.
  EXPECT_FLOAT_EQ(l.lines[1].top, -30);
  EXPECT_FLOAT_EQ(l.size.y, 40);
}

TEST(TextLayoutTest, MixedSizesShareABaselineAndLineSpacingSpreadsLines) {
  TextSettings s = Box(200, 200);
  s.lineSpacing = 1.5f;
  TextLayout l = Lay("a<size=40>B</size>\nc", s);
  ASSERT_EQ(l.runs.size(), 3u);
  // The tallest run sets the line height: 40 times the spacing of 1.5.
  EXPECT_FLOAT_EQ(l.lines[0].height, 60);
  // The size 40 run puts the shared baseline 0.8 * 40 = 32 below the top edge at 200. The extra
  // line spacing does not move it.
  EXPECT_FLOAT_EQ(l.runs[0].baseline, 200 - 32);
  EXPECT_FLOAT_EQ(l.runs[1].baseline, 200 - 32);
  EXPECT_FLOAT_EQ(l.runs[1].x, 10);
  EXPECT_FLOAT_EQ(l.runs[1].width, 20);
  EXPECT_EQ(l.runs[1].fontSize, 40);
  // The next line starts a full spaced line lower, 200 - 60, and its own height is 20 * 1.5 = 30.
  EXPECT_FLOAT_EQ(l.lines[1].top, 140);
  EXPECT_FLOAT_EQ(l.lines[1].height, 30);
}

TEST(TextLayoutTest, TruncatesOrOverflowsVertically) {
  // A height of 45 holds two lines of 20; the third would need 60 and is dropped.
  TextLayout cut = Lay("hello world again", Box(100, 45));
  EXPECT_EQ(cut.lines.size(), 2u);
  EXPECT_TRUE(cut.truncated);
  EXPECT_FALSE(cut.fits);
  TextSettings over = Box(100, 45);
  over.truncate = false;
  EXPECT_EQ(Lay("hello world again", over).lines.size(), 3u);
  EXPECT_TRUE(Lay("", Box(100, 45)).lines.empty());
}

TEST(TextLayoutTest, BestFitFindsTheLargestSizeThatFits) {
  TextSettings s = Box(100, 40);
  s.bestFit = true;
  s.minSize = 10;
  s.maxSize = 40;
  TextLayout l = Lay("hello world again", s);
  // 18: "hello world" is 99 wide and two lines are 36 high; 19 needs three lines.
  EXPECT_EQ(l.fontSize, 18);
  EXPECT_EQ(l.lines.size(), 2u);
  // Nothing fits: the minimum, truncated.
  s.rect = {0, 0, 100, 5};
  EXPECT_EQ(Lay("hello world again", s).fontSize, 10);
  // A word wider than the box shrinks to one line rather than split
  // ("SOUNDEFFEKTE" under a switch), and splits only at the minimum.
  s.rect = {0, 0, 100, 100};
  TextLayout word = Lay("abcdefghijklmnop", s);
  // Sixteen characters at size 12 are 16 * 6 = 96 wide; at 13 they would need 104.
  EXPECT_EQ(word.fontSize, 12);
  EXPECT_EQ(word.lines.size(), 1u);
  // Equal bounds leave no room to shrink, so the word has to split after ten characters.
  s.maxSize = s.minSize = 20;
  EXPECT_EQ(LineTexts(Lay("abcdefghijklmnop", s)), (std::vector<std::string>{"abcdefghij", "klmnop"}));
}

class TextTest : public UITest {};

TEST_F(TextTest, LabelCachesItsLayoutAndColoursTaggedRuns) {
  auto* rt = UITest::Box("tLevel", 0, 0, 100, 40);
  auto* text = Add<Text>(rt);
  text->fontSize = 20;
  text->text = "<color=#FFFF00>12</color> GOLD";
  text->color = Color(1, 1, 1, 0.5f);
  const TextLayout* first = &text->Layout();
  ASSERT_EQ(first->runs.size(), 2u);
  // The tag gives an opaque yellow, and the label's own alpha of 0.5 still applies to it.
  EXPECT_EQ(text->RunColor(first->runs[0]), (Color{1, 1, 0, 0.5f}));
  EXPECT_EQ(text->RunColor(first->runs[1]), (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(&text->Layout(), first);
  EXPECT_EQ(text->Layout().lines.size(), 1u);

  // "12 GOLD" is 70 wide. At 40 it breaks at the space, and "GOLD" fills its line exactly.
  rt->SetSizeDelta({40, 40});  // narrower: wraps
  EXPECT_EQ(text->Layout().lines.size(), 2u);
  text->text = "x";
  EXPECT_EQ(text->Layout().runs[0].text, "x");
  text->supportRichText = false;
  text->text = "<b>x</b>";
  EXPECT_EQ(text->Layout().runs[0].text, "<b>x");
}

}  // namespace
}  // namespace EngineTesting
