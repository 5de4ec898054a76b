#pragma once

#include "Frame/GameStateMachine.h"

namespace InkDojo {

// Before the first entry into Home: no actions.
class StateNone : public GameStateMachine::State {};

}  // namespace InkDojo
