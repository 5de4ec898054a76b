#pragma once

#include "Core/Ref.h"
#include "UI/Selectable.h"
#include "Core/Event.h"

namespace Engine {

class Reflector;

class Graphic;

// An on/off switch: a click flips isOn; `graphic` (the check mark) is
// enabled exactly while it is on.
class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return _isOn; }
  void SetIsOn(bool v);
  void SetIsOnWithoutNotify(bool v);

  void OnPointerClick(const PointerEventData& e) override;

  std::string TypeName() const override { return "Toggle"; }
  void Reflect(Reflector& r) override;

 protected:
  void OnEnable() override;

 private:
  void Set(bool v, bool notify);

  bool _isOn = true;
};

}  // namespace Engine
