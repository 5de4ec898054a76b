/*
 * Links a drawable component to its rectangle and root canvas, and supplies the default hit test
 * and the type check used by tree walks.
 */
#include "UI/Graphic.h"

#include <typeinfo>

#include "Core/GameObject.h"
#include "UI/Canvas.h"
#include "UI/Image.h"
#include "UI/RawImage.h"
#include "UI/RectTransform.h"
#include "UI/RectTransformUtility.h"
#include "UI/Text.h"
#include "UI/UIReflect.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(transform()); }

Canvas* Graphic::canvas() const {
  GameObject* go = gameObject();
  Canvas* c = go ? go->GetComponentInParent<Canvas>() : nullptr;
  // A graphic under a nested canvas reports the outermost one.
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

Graphic* Graphic::Of(Component* c) {
  // The component must not be null: typeid would throw. Comparing type_info addresses matches
  // exact types only; subclasses, or a type whose type_info is duplicated, still get the right
  // answer from the dynamic_cast below.
  const std::type_info& type = typeid(*c);
  if (&type == &typeid(RawImage)) return static_cast<RawImage*>(c);
  if (&type == &typeid(Image)) return static_cast<Image*>(c);
  if (&type == &typeid(Text)) return static_cast<Text*>(c);
  return dynamic_cast<Graphic*>(c);
}

}  // namespace Engine
