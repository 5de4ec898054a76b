/*
 * Holds a value within two bounds and shows it through a fill and a handle. Changes from setters,
 * drags and reflection pass through Set, which clamps, stores and redraws before it notifies.
 * Pointer input is turned into a fraction of the drag area and from there into a value. The
 * visuals are also refreshed on enable and every late update, so a changed direction or fill shows
 * up.
 */
#include "UI/Slider.h"

#include <algorithm>
#include <cmath>

#include "Core/GameObject.h"
#include "UI/Image.h"
#include "UI/RectTransform.h"
#include "UI/RectTransformUtility.h"
#include "UI/UIReflect.h"

namespace Engine {

Slider::Slider() { interactable = false; }

float Slider::Clamp(float v) const {
  // The bounds may be in either order, but std::clamp requires lo <= hi. NaN and both infinities
  // fall back to the lower bound.
  float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (_wholeNumbers) v = std::nearbyint(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  bool changed = v != _value;
  _value = v;
  UpdateVisuals();
  // The value is already stored and drawn here, so a listener that sets the same value again
  // raises no second event.
  if (changed && notify) onValueChanged.Invoke(_value);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
  _minValue = v;
  Set(_value, true);
}

void Slider::SetMaxValue(float v) {
  _maxValue = v;
  Set(_value, true);
}

void Slider::SetWholeNumbers(bool v) {
  _wholeNumbers = v;
  Set(_value, true);
}

float Slider::normalizedValue() const {
  if (_maxValue == _minValue) return 0;
  // Also works with reversed bounds: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
  return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(_minValue + (_maxValue - _minValue) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  UpdateVisuals();
}

Image* Slider::FillImage(RectTransform& fill) {
  // One slot per object: the same slot is the same fill, without reading it.
  if (_fillLookedUp.RawSlot() != fill.Slot()) {
    _fillLookedUp = &fill;
    _fillImage = nullptr;
    // The count recorded for the previous fill's object means nothing for this one.
    _noFillImageAt = UINT64_MAX;
  }
  if (Image* image = _fillImage.Get()) return image;
  const GameObject* go = fill.gameObject();
  if (!go || go->componentsAttached() == _noFillImageAt) return nullptr;
  _fillImage = go->GetComponent<Image>();
  _noFillImageAt = _fillImage ? UINT64_MAX : go->componentsAttached();
  return _fillImage.Get();
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  if (RectTransform* fill = fillRect.Get()) {
    Image* image = FillImage(*fill);
    if (image && image->type == Image::Type::Filled) {
      image->fillAmount = n;
    } else {
      // Starts from the full area and pulls in one edge: at n = 0.3, LeftToRight spans x from 0 to
      // 0.3 and RightToLeft from 0.7 to 1.
      Vector2 lo{0, 0}, hi{1, 1};
      if (vertical) {
        if (reverse)
          lo.y = 1 - n;
        else
          hi.y = n;
      } else {
        if (reverse)
          lo.x = 1 - n;
        else
          hi.x = n;
      }
      fill->SetAnchors(lo, hi);
    }
  }
  if (RectTransform* handle = handleRect.Get()) {
    float at = reverse ? 1 - n : n;
    if (vertical)
      handle->SetAnchors({0, at}, {1, at});
    else
      handle->SetAnchors({at, 0}, {at, 1});
  }
}

void Slider::DragTo(Vector2 screenPoint) {
  // The fill's parent (the fill area) spans the whole range; else the slider.
  RectTransform* area = nullptr;
  if (RectTransform* fill = fillRect.Get()) area = dynamic_cast<RectTransform*>(fill->parent());
  if (!area)
    if (RectTransform* handle = handleRect.Get()) area = dynamic_cast<RectTransform*>(handle->parent());
  if (!area) area = rectTransform();
  Vector2 local;
  if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screenPoint, nullptr, local)) return;
  Rect r = area->rect();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  float span = vertical ? r.height : r.width;
  if (span <= 0) return;
  // Measured from the rectangle's edge because local points are relative to the pivot. With width
  // 200 and a central pivot, x = 50 gives 150 / 200 = 0.75, or 0.25 when reversed. Points past the
  // ends are clamped by SetNormalizedValue.
  float t = vertical ? (local.y - r.yMin()) / span : (local.x - r.xMin()) / span;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) DragTo(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  // Requiring the press ignores drags that did not begin on this slider.
  if (IsInteractable() && isPressed()) DragTo(e.position);
}

void Slider::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("fillRect", fillRect);
  r.Field("handleRect", handleRect);
  r.Field("direction", direction);
  r.Field("minValue", _minValue);
  r.Field("maxValue", _maxValue);
  r.Field("wholeNumbers", _wholeNumbers);
  r.Field("value", _value);
  // Runs after all the fields, so the value is clamped against the bounds just read, and loading
  // raises no event.
  if (r.mode() == Reflector::Mode::Read || r.mode() == Reflector::Mode::Apply) Set(_value, false);
}

}  // namespace Engine
