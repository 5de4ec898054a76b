/*
 * Turns a pointer click into onClick when the inherited TakeClick accepts it.
 */
#include "UI/Button.h"
#include "UI/UIReflect.h"

namespace Engine {

void Button::OnPointerClick(const PointerEventData&) {
  if (TakeClick()) onClick.Invoke();
}

void Button::Reflect(Reflector& r) { Selectable::Reflect(r); }

}  // namespace Engine
