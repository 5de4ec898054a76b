#pragma once

#include <vector>

#include "Core/Behaviour.h"
#include "Core/Ref.h"
#include "Core/Vector2.h"
#include "UI/PointerHandler.h"

namespace Engine {

class GameObject;
class Graphic;

// Routes the primary pointer to the UI, once per frame before the game's
// own Update: a press goes to the topmost raycast target under the pointer
// over every overlay canvas (higher sortingOrder first, then later in the
// hierarchy on top), up to its nearest PointerHandler. A click is a press
// and a release over the same handler. Game code still reads the raw
// pointer from Input; IsPointerOverUI tells it whether the UI took it.
// One per running game is enough; extra ones stay idle while the one enabled
// first stays enabled.
class EventSystem : public Behaviour {
 public:
  // Raycast targets under the point, topmost first.
  static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
  static Graphic* RaycastTopmost(Vector2 screenPoint);
  // The handler a press at that point would go to (a Component that is a
  // PointerHandler), or nullptr.
  static Component* HandlerAt(Vector2 screenPoint);
  // The running engine's event system: of those enabled, the one enabled first.
  static EventSystem* Find();

  // Whether the pointer is over a raycast target now.
  bool IsPointerOverUI() const;
  GameObject* currentSelectedGameObject() const;
  // Deselects the current selection first; nullptr just deselects.
  void SetSelectedGameObject(GameObject* go);
  // The handler holding the current press, if any.
  Component* pressedHandler() const { return _pressed.Get(); }

  // After the canvases have matched the screen, before game components.
  int HookOrder() const override { return HookOrder::UI_EVENT_SYSTEM; }
  std::string TypeName() const override { return "EventSystem"; }

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  Ref<Component> _pressed;
  Ref<Component> _selected;
  Vector2 _pressPosition;
  Vector2 _lastPosition;
};

}  // namespace Engine
