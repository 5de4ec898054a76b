#include "Fight/GameLoop.h"

#include "Frame/Game.h"

namespace InkDojo {

void GameLoop::Start() {
  Game* root = game().Get();
  _machine = root ? root->StateMachine() : nullptr;
  if (!_machine) {
    DebugLogError("GameLoop: no game state machine to follow", this);
    return;
  }
  _stateChanged = _machine->onStateChanged.Connect([this](GameStateMachine::States state) { OnStateChanged(state); });
}

void GameLoop::SetCurrentState(GameLoopStates value) {
  if (value == _currentState) return;
  _currentState = value;
  onChangeState.Invoke(value);
}

void GameLoop::OnStateChanged(GameStateMachine::States state) {
  lastStateSeen = state;
  ++stateChangesSeen;
}

}  // namespace InkDojo
