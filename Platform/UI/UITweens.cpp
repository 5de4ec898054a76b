/*
 * Starts tweens on UI widgets by giving the tween system a target, an end value and a way to read
 * and write the property. Each method first rejects a null widget. Where functions are passed,
 * they capture a Ref rather than the pointer, so a call after the widget is gone does nothing.
 */
#include "UI/UITweens.h"

#include "App/Debug.h"
#include "Core/Ref.h"
#include "Tween/Tweens.h"
#include "UI/Graphic.h"
#include "UI/Slider.h"
#include "UI/Text.h"

namespace Engine {

namespace {
bool Present(const void* target, const char* what) {
  if (target) return true;
  Debug::LogError(fmt::format("UITweens::{}: the target is missing", what));
  return false;
}
}  // namespace

// Inside this class Color names the method, so the type has to be written Engine::Color.
TweenHandle UITweens::Color(Graphic* graphic, Engine::Color end, float duration) {
  if (!Present(graphic, "Color")) return {};
  Ref<Graphic> g(graphic);
  return Tweens::To(
      graphic, [g] { return g ? g->color : Engine::Color(); },
      [g](Engine::Color c) {
        if (Graphic* p = g.Get()) p->color = c;
      },
      end, duration);
}

TweenHandle UITweens::Fade(Graphic* graphic, float endAlpha, float duration) {
  if (!Present(graphic, "Fade")) return {};
  // The alpha lives in the graphic, which the tween cannot outlive.
  return Tweens::To(graphic, &graphic->color.a, endAlpha, duration);
}

TweenHandle UITweens::Value(Slider* slider, float end, float duration) {
  if (!Present(slider, "Value")) return {};
  Ref<Slider> s(slider);
  return Tweens::To(
      slider, [s] { return s ? s->value() : 0.0f; },
      [s](float v) {
        if (Slider* p = s.Get()) p->SetValue(v);
      },
      end, duration);
}

TweenHandle UITweens::Counter(Text* label, int from, int to, float duration) {
  if (!Present(label, "Counter")) return {};
  Ref<Text> t(label);
  return Tweens::Counter(label, from, to, duration, [t](const std::string& s) {
    // Assigning the string is enough: the label compares its text with the parsed copy and lays
    // itself out again when next asked.
    if (Text* p = t.Get()) p->text = s;
  });
}

}  // namespace Engine
