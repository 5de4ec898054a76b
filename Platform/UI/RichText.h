#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Core/Color.h"

namespace Engine {

// A stretch of text in one style, or a line break.
struct TextRun {
  std::string text;  // UTF-8; empty for a line break
  bool lineBreak = false;
  bool bold = false;
  bool italic = false;
  int size = 0;           // pixels; 0: the label's font size
  bool hasColor = false;  // false: the label's colour
  Color color;

  bool SameStyle(const TextRun& o) const {
    return bold == o.bold && italic == o.italic && size == o.size && hasColor == o.hasColor &&
           (!hasColor || color == o.color);
  }
};

// The markup of rich text labels:
//
//   <color=#RRGGBB>  <color=#RRGGBBAA>  <color=red>  ... </color>
//   <b> ... </b>   <i> ... </i>   <size=40> ... </size>
//   <br> and "\n"  line breaks
//
// Tags nest, and an inner colour wins until it is closed. Tag names and
// colour names are case-insensitive; a value may be quoted. A tag that is
// unknown, malformed (a bad colour or size, a missing '>'), or has no
// partner (an open tag never closed, a close tag never opened) is shown as
// the literal text it is.
class RichText {
 public:
  // With `richText` false only line breaks are interpreted.
  static std::vector<TextRun> Parse(std::string_view text, bool richText = true);
  // "#RRGGBB", "#RRGGBBAA" or a colour name (red, yellow, ...).
  static bool ParseColor(std::string_view value, Color& out);
  // The text the runs show, line breaks as "\n".
  static std::string PlainText(const std::vector<TextRun>& runs);
};

}  // namespace Engine
