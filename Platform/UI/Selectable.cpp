/*
 * Tracks the press state of a pointer widget and writes the matching tint to its target graphic.
 * The tint is applied again on enable, press, release and every late update, so direct changes to
 * the public fields show without a setter.
 */
#include "UI/Selectable.h"

#include "Core/GameObject.h"
#include "UI/Graphic.h"
#include "UI/RectTransform.h"
#include "UI/UIReflect.h"

namespace Engine {

bool Selectable::IsInteractable() const { return interactable && IsActiveAndEnabled(); }

RectTransform* Selectable::rectTransform() const { return RectTransform::Of(transform()); }

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

Graphic* Selectable::Target() {
  // Code may add the graphic after the widget; until something is attached
  // a lookup that found none is not repeated (health bars tint every frame).
  if (Graphic* g = targetGraphic.Get()) return g;
  const GameObject* go = gameObject();
  if (!go || go->componentsAttached() == _noGraphicAt) return nullptr;
  targetGraphic = go->GetComponent<Graphic>();
  // UINT64_MAX means no failed lookup is on record, so if the reference found here later yields
  // null, the search runs again.
  _noGraphicAt = targetGraphic ? UINT64_MAX : go->componentsAttached();
  return targetGraphic.Get();
}

void Selectable::OnDisable() {
  _pressed = false;
  _clickArmed = false;
  // White leaves the graphic's own colour unchanged, so a disabled widget leaves no tint behind.
  if (Graphic* g = targetGraphic.Get()) g->tint = Color::White();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  _pressed = IsInteractable();
  _clickArmed = _pressed;
  ApplyTint();
}

bool Selectable::TakeClick() {
  bool armed = _clickArmed;
  // Disarmed even when the click is then refused, so one press gives at most one click.
  _clickArmed = false;
  return armed && IsInteractable();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  _pressed = false;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = Target();
  if (!g) return;
  // The disabled colour wins over the pressed one.
  Color c = !interactable ? colors.disabledColor : _pressed ? colors.pressedColor : colors.normalColor;
  g->tint = c * colors.colorMultiplier;
}

void Selectable::ColorBlock::Reflect(Reflector& r) {
  r.Field("normalColor", normalColor);
  r.Field("pressedColor", pressedColor);
  r.Field("disabledColor", disabledColor);
  r.Field("colorMultiplier", colorMultiplier);
}

void Selectable::Reflect(Reflector& r) {
  r.Field("interactable", interactable);
  r.Field("targetGraphic", targetGraphic);
  r.Field("colors", colors);
}

}  // namespace Engine
