#pragma once

#include "Core/Vector2.h"

namespace Engine {

struct PointerEventData {
  Vector2 position;       // screen pixels, origin lower-left, y up
  Vector2 pressPosition;  // where the current press began
};

// Implemented by components that take pointer presses routed by the event
// system (buttons, sliders, fields). The event system finds the handler by
// walking up from the topmost raycast target to the first active, enabled
// handler, which then gets the whole press: down, drags while held, up, and
// a click when the release is over the same handler.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) { (void)e; }
  virtual void OnDrag(const PointerEventData& e) { (void)e; }
  virtual void OnPointerUp(const PointerEventData& e) { (void)e; }
  virtual void OnPointerClick(const PointerEventData& e) { (void)e; }
  // Whether a press makes this the selected object (input fields take the
  // keyboard while selected). A press elsewhere deselects it.
  virtual bool AcceptsSelection() const { return false; }
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

}  // namespace Engine
