#pragma once

#include "UI/Selectable.h"
#include "Core/Event.h"

namespace Engine {

class Reflector;

// Raises onClick when a press that began on it while interactable ends
// over it while it is still interactable.
class Button : public Selectable {
 public:
  Event<> onClick;

  void OnPointerClick(const PointerEventData& e) override;

  std::string TypeName() const override { return "Button"; }
  void Reflect(Reflector& r) override;
};

}  // namespace Engine
