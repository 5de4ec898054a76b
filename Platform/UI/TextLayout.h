#pragma once

#include <string>
#include <vector>

#include "Core/Color.h"
#include "Core/Vector2.h"
#include "UI/Rect.h"
#include "UI/RichText.h"
#include "UI/TextAnchor.h"

namespace Engine {

class FontMetrics;

// One piece of a laid-out label: text of one style on one line. Positions
// are in the label's local space (the pivot is the origin, y up), like its
// RectTransform's rect().
struct TextGlyphRun {
  std::string text;    // UTF-8, never empty
  float x = 0;         // left end
  float baseline = 0;  // y of the baseline; SDL_ttf surfaces put it Ascent() below their top
  float width = 0;
  int fontSize = 0;  // effective pixels (tags and best fit applied)
  bool bold = false;
  bool italic = false;
  bool hasColor = false;  // a colour tag; otherwise the label's colour
  Color color;            // the tag's colour when hasColor
  int line = 0;
};

struct TextLine {
  float x = 0;    // left end of the line's content
  float top = 0;  // top of the line box
  float baseline = 0;
  float height = 0;  // line box: line height of its largest size × line spacing
  float width = 0;
  int fontSize = 0;  // its largest size
};

// Everything a label needs to lay out its text.
struct TextSettings {
  std::string font;
  int fontSize = 14;
  bool bold = false;
  bool italic = false;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;      // break lines at spaces (or inside a word too long for a line)
  bool truncate = true;  // drop the lines that do not fit the rectangle's height
  bool bestFit = false;  // the largest size from minSize to maxSize at which all text fits
  int minSize = 10;
  int maxSize = 40;
  Rect rect;  // the label's local rectangle

  bool operator==(const TextSettings&) const = default;
};

// Text runs wrapped into lines and placed in a rectangle.
struct TextLayout {
  std::vector<TextGlyphRun> runs;
  std::vector<TextLine> lines;
  int fontSize = 0;        // base size used (best fit's choice)
  Vector2 size;            // widest line, total height of the lines kept
  bool truncated = false;  // lines were dropped
  // Every line fits the width and the lines fit the height, with no word
  // broken across lines: best fit shrinks a long word rather than split it
  // (at its minimum size it splits).
  bool fits = true;

  static TextLayout Build(const std::vector<TextRun>& runs, const TextSettings& settings, const FontMetrics& metrics);
};

}  // namespace Engine
