#pragma once

#include "Core/Event.h"
#include "Core/Ref.h"
#include "Core/ReflectEnum.h"
#include "UI/Selectable.h"

namespace Engine {

class Reflector;

class Image;
class RectTransform;

// A value between minValue and maxValue shown by a fill and a handle. The
// fill's anchors (or its fillAmount, for a Filled Image) and the handle's
// anchors follow the value along the direction. Gauges are display-only, so
// a slider takes drags only when made interactable.
class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Slider();

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  // Raised with the new value whenever SetValue (or a drag) changes it.
  Event<float> onValueChanged;

  float minValue() const { return _minValue; }
  float maxValue() const { return _maxValue; }
  bool wholeNumbers() const { return _wholeNumbers; }
  // Changing the bounds or rounding clamps the value again (and notifies).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool v);

  float value() const { return _value; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0 at minValue, 1 at maxValue; 0 when the two are equal.
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

  std::string TypeName() const override { return "Slider"; }
  void Reflect(Reflector& r) override;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  Image* FillImage(RectTransform& fill);
  void DragTo(Vector2 screenPoint);

  float _minValue = 0;
  float _maxValue = 1;
  bool _wholeNumbers = false;
  float _value = 0;
  // The fill's Image as last looked up, for the fill it was looked up on;
  // a lookup that found none holds until the fill's object gains a component.
  Ref<RectTransform> _fillLookedUp;
  Ref<Image> _fillImage;
  uint64_t _noFillImageAt = UINT64_MAX;
};

}  // namespace Engine

template <>
struct Engine::ReflectEnum<Engine::Slider::Direction> {
  static constexpr std::pair<Engine::Slider::Direction, std::string_view> names[] = {
      {Engine::Slider::Direction::LeftToRight, "LeftToRight"},
      {Engine::Slider::Direction::RightToLeft, "RightToLeft"},
      {Engine::Slider::Direction::BottomToTop, "BottomToTop"},
      {Engine::Slider::Direction::TopToBottom, "TopToBottom"}};
};
