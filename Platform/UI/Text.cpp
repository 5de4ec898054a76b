/*
 * Turns a label's public fields into drawable text in two cached steps: the markup is parsed into
 * runs, then the runs are laid out in the label's rectangle. Each cache is checked by comparing
 * the inputs it was built from, so the fields can be assigned directly with no dirty flag to set.
 * A new parse also drops the layout.
 */
#include "UI/Text.h"

#include "UI/FixedFontMetrics.h"
#include "UI/RectTransform.h"
#include "UI/UIReflect.h"

namespace Engine {

const std::vector<TextRun>& Text::Runs() const {
  if (!_parsed || _parsedText != text || _parsedRich != supportRichText) {
    _runs = RichText::Parse(text, supportRichText);
    _parsedText = text;
    _parsedRich = supportRichText;
    _parsed = true;
    _laidOut = false;
  }
  return _runs;
}

TextSettings Text::Settings() const {
  TextSettings s;
  s.font = font;
  s.fontSize = fontSize;
  s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  s.bestFit = resizeTextForBestFit;
  s.minSize = resizeTextMinSize;
  s.maxSize = resizeTextMaxSize;
  RectTransform* rt = rectTransform();
  s.rect = rt ? rt->rect() : Rect{};
  return s;
}

const TextLayout& Text::Layout() const { return Layout(FixedFontMetrics::Instance()); }

const TextLayout& Text::Layout(const FontMetrics& metrics) const {
  // Runs() must come first: a reparse clears _laidOut, which the test below reads.
  const auto& runs = Runs();
  TextSettings s = Settings();
  if (!_laidOut || _layoutMetrics != &metrics || !(_layoutSettings == s)) {
    _layout = TextLayout::Build(runs, s, metrics);
    _layoutSettings = std::move(s);
    _layoutMetrics = &metrics;
    _laidOut = true;
  }
  return _layout;
}

Color Text::RunColor(const TextGlyphRun& run) const {
  Color base = drawColor();
  if (!run.hasColor) return base;
  // A tag with alpha 0.5 on a label with alpha 0.5 draws at 0.25.
  return run.color.WithAlpha(run.color.a * base.a);
}

Vector2 Text::PreferredSize(const FontMetrics& metrics) const {
  TextSettings s = Settings();
  // With these off, the rectangle no longer affects the size, and fontSize is used even when the
  // label itself uses best fit. The result bypasses the layout cache, so each call builds a
  // layout.
  s.wrap = false;
  s.truncate = false;
  s.bestFit = false;
  return TextLayout::Build(Runs(), s, metrics).size;
}

void Text::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.Field("text", text);
  r.Field("font", font);
  r.Field("fontSize", fontSize);
  r.Field("fontStyle", fontStyle);
  r.Field("lineSpacing", lineSpacing);
  r.Field("supportRichText", supportRichText);
  r.Field("alignment", alignment);
  r.Field("horizontalOverflow", horizontalOverflow);
  r.Field("verticalOverflow", verticalOverflow);
  r.Field("resizeTextForBestFit", resizeTextForBestFit);
  r.Field("resizeTextMinSize", resizeTextMinSize);
  r.Field("resizeTextMaxSize", resizeTextMaxSize);
}

}  // namespace Engine
