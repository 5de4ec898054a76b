#include "UI/Graphic.h"

#include "Core/GameObject.h"
#include "UI/Canvas.h"
#include "UI/RectTransform.h"
#include "UI/RectTransformUtility.h"
#include "UI/UIReflect.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(transform()); }

Canvas* Graphic::canvas() const {
  GameObject* go = gameObject();
  Canvas* c = go ? go->GetComponentInParent<Canvas>() : nullptr;
  return c ? c->rootCanvas() : nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  RectTransform* rt = rectTransform();
  return rt && RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint);
}

void Graphic::Reflect(Reflector& r) {
  r.Field("color", color);
  r.Field("raycastTarget", raycastTarget);
}

}  // namespace Engine
