/*
 * Shows the home menu over a reset stage until the state is left.
 */
#pragma once

#include "Frame/GameStateMachine.h"

namespace InkDojo {

class StateHome : public GameStateMachine::State {
 public:
  void Enter(Game& game) override;
  void Exit(Game& game) override;
};

}  // namespace InkDojo
