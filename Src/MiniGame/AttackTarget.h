#pragma once

#include "MiniGame/TargetBase.h"

namespace InkDojo {

// A dot that counts one hit for each completed touch. It is not reset when
// the stroke ends: a complete dot stays faded for the rest of the phase.
class AttackTarget : public TargetBase {
 public:
  void OnTouchEffect() override;

 protected:
  // Adds its touches to the panel's total, in place of the base's start hook.
  void Start() override;
};

}  // namespace InkDojo
