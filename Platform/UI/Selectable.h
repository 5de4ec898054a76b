#pragma once

#include "Core/Behaviour.h"
#include "Core/Color.h"
#include "Core/Ref.h"
#include "UI/PointerHandler.h"

namespace Engine {

class Reflector;

class Graphic;
class RectTransform;

// The base of the widgets the pointer works: an interactable flag and a
// colour transition on a target graphic (by default the graphic on the same
// object). The tint multiplies the graphic's own colour, so game code can
// still set Graphic::color freely.
class Selectable : public Behaviour, public PointerHandler {
 public:
  struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;

    void Reflect(Reflector& r);
  };

  bool interactable = true;
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  // Interactable and enabled on an active object.
  bool IsInteractable() const;
  // A press that began on this widget while it was interactable is held.
  bool isPressed() const { return _pressed; }
  RectTransform* rectTransform() const;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  void Reflect(Reflector& r) override;

 protected:
  void Awake() override;
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;
  void LateUpdate() override { ApplyTint(); }
  void ApplyTint();
  Graphic* Target();
  // For OnPointerClick: true once per press that began while interactable,
  // if the widget is still interactable.
  bool TakeClick();

 private:
  bool _pressed = false;
  bool _clickArmed = false;
  // The object's attach count when a lookup found no graphic (none yet: -1).
  uint64_t _noGraphicAt = UINT64_MAX;
};

}  // namespace Engine
