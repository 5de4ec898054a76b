#pragma once

#include "Core/Behaviour.h"
#include "Core/Color.h"
#include "Core/Vector2.h"

namespace Engine {

class Reflector;

class Canvas;
class RectTransform;

// Something a canvas draws in its RectTransform's rectangle: the base of
// Image, RawImage and Text. Graphics with raycastTarget are what the pointer
// hits; the event system passes a hit up to the nearest handler (a Button
// under an icon gets the icon's presses).
class Graphic : public Behaviour {
 public:
  // Set by designers and game code (tweens of colour and alpha change it).
  Color color = Color::White();
  bool raycastTarget = true;
  // Set by a Selectable's transition (normal, pressed, disabled tints);
  // white when nothing tints this graphic. Not saved.
  Color tint = Color::White();

  // What the draw pass uses: color multiplied by tint.
  Color drawColor() const { return color * tint; }

  RectTransform* rectTransform() const;
  // The root canvas this graphic is drawn by; nullptr outside any canvas.
  Canvas* canvas() const;

  // Whether a screen point lies on this graphic (its rectangle, seen from an
  // overlay canvas).
  virtual bool Raycast(Vector2 screenPoint) const;

  std::string TypeName() const override { return "Graphic"; }
  void Reflect(Reflector& r) override;

  // The component as a graphic, or nullptr. The canvas and raycast walks ask
  // this of every component; most graphics are one of the three concrete
  // kinds, which an identity check of the type answers without a full
  // dynamic_cast (measured at half the cost of the walk).
  static Graphic* Of(Component* c);
};

}  // namespace Engine
