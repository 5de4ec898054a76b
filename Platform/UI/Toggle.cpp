/*
 * Keeps a switch's value and its check mark in step and tells listeners when the value changes.
 */
#include "UI/Toggle.h"

#include "UI/Graphic.h"
#include "UI/UIReflect.h"

namespace Engine {

void Toggle::Set(bool v, bool notify) {
  bool changed = v != _isOn;
  _isOn = v;
  // Done before the handlers run, so they find the mark already updated.
  if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
  if (changed && notify) onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOn(bool v) { Set(v, true); }
void Toggle::SetIsOnWithoutNotify(bool v) { Set(v, false); }

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // Reflect binds _isOn directly, not through Set, so the mark is matched to it here.
  if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (TakeClick()) SetIsOn(!_isOn);
}

void Toggle::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("graphic", graphic);
  r.Field("isOn", _isOn);
}

}  // namespace Engine
