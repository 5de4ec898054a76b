#pragma once

#include <string>
#include <vector>

#include "Core/ReflectEnum.h"
#include "UI/Graphic.h"
#include "UI/RichText.h"
#include "UI/TextAnchor.h"
#include "UI/TextLayout.h"

namespace Engine {

class Reflector;

class FontMetrics;

// A text label, plain or rich (see RichText for the markup), laid out in its
// rectangle. The draw pass calls Layout() with the back end's font metrics
// and draws each run at its position in the label's local space, in
// RunColor(run). Layouts are cached until the text, a setting or the
// rectangle's size changes.
class Text : public Graphic {
 public:
  enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
  enum class HorizontalWrapMode { Wrap, Overflow };
  enum class VerticalWrapMode { Truncate, Overflow };

  std::string text;
  // A font resource name; empty for the engine's default font.
  std::string font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;
  bool supportRichText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // Shrinks (or grows) the size between the two bounds to the largest at
  // which the whole text fits the rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  // The runs of the current text (parsed once per change of text).
  const std::vector<TextRun>& Runs() const;
  // The layout in the current rectangle; the fixed metrics when none given.
  const TextLayout& Layout() const;
  const TextLayout& Layout(const FontMetrics& metrics) const;
  // A run's colour: a colour tag's (with its alpha times the label's alpha,
  // so fading a label fades its tagged words too) or the label's drawColor().
  Color RunColor(const TextGlyphRun& run) const;

  // The size the text takes on one unwrapped line per line break.
  Vector2 PreferredSize(const FontMetrics& metrics) const;

  TextSettings Settings() const;

  std::string TypeName() const override { return "Text"; }
  void Reflect(Reflector& r) override;

 private:
  mutable std::string _parsedText;
  mutable bool _parsedRich = true;
  mutable bool _parsed = false;
  mutable std::vector<TextRun> _runs;
  mutable TextSettings _layoutSettings;
  mutable const FontMetrics* _layoutMetrics = nullptr;
  mutable bool _laidOut = false;
  mutable TextLayout _layout;
};

}  // namespace Engine

// Content names these by member name: "fontStyle": "Bold".
template <>
struct Engine::ReflectEnum<Engine::Text::FontStyle> {
  static constexpr std::pair<Engine::Text::FontStyle, std::string_view> names[] = {
      {Engine::Text::FontStyle::Normal, "Normal"},
      {Engine::Text::FontStyle::Bold, "Bold"},
      {Engine::Text::FontStyle::Italic, "Italic"},
      {Engine::Text::FontStyle::BoldAndItalic, "BoldAndItalic"}};
};
template <>
struct Engine::ReflectEnum<Engine::Text::HorizontalWrapMode> {
  static constexpr std::pair<Engine::Text::HorizontalWrapMode, std::string_view> names[] = {
      {Engine::Text::HorizontalWrapMode::Wrap, "Wrap"}, {Engine::Text::HorizontalWrapMode::Overflow, "Overflow"}};
};
template <>
struct Engine::ReflectEnum<Engine::Text::VerticalWrapMode> {
  static constexpr std::pair<Engine::Text::VerticalWrapMode, std::string_view> names[] = {
      {Engine::Text::VerticalWrapMode::Truncate, "Truncate"}, {Engine::Text::VerticalWrapMode::Overflow, "Overflow"}};
};
