#include "Fight/GameLoop.h"

#include "Frame/Game.h"

namespace InkDojo {

void GameLoop::Start() {
  Game* root = game();
  _machine = root ? root->StateMachine() : nullptr;
  if (!_machine) {
    DebugLogError("GameLoop: no game state machine to follow", this);
    return;
  }
  _listener = _machine->onStateChanged.Add([this](GameStateMachine::States state) { OnStateChanged(state); });
}

void GameLoop::OnDestroy() {
  if (_machine) _machine->onStateChanged.Remove(_listener);
  TrelvoBehaviour::OnDestroy();
}

void GameLoop::OnStateChanged(GameStateMachine::States state) {
  lastStateSeen = state;
  ++stateChangesSeen;
}

}  // namespace InkDojo
