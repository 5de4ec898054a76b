#pragma once

#include <string>

#include "Core/Color.h"

#include "Tween/TweenHandle.h"

namespace Engine {

class Graphic;
class Slider;
class Text;

// Tweens of the UI's properties, on the engine's tween system. Each tween
// belongs to the widget it animates: Tweens::Kill(widget) stops it, and it
// dies silently with the widget. A null widget logs an error and gives an
// empty handle.
class UITweens {
 public:
  // The colour of an image, raw image or text label (Graphic::color).
  static TweenHandle Color(Graphic* graphic, Engine::Color end, float duration);
  // Only the alpha of that colour.
  static TweenHandle Fade(Graphic* graphic, float endAlpha, float duration);
  // The slider's value, through SetValue: clamped, and onValueChanged runs.
  static TweenHandle Value(Slider* slider, float end, float duration);
  // The label counts in whole numbers from `from` to `to`, with thousands
  // separators ("1,234").
  static TweenHandle Counter(Text* label, int from, int to, float duration);
};

}  // namespace Engine
