#include "UI/Button.h"

namespace Engine {

void Button::OnPointerClick(const PointerEventData&) {
  if (TakeClick()) onClick.Invoke();
}

}  // namespace Engine
