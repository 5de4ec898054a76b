/*
 * Moves the game between state objects that live as long as the machine. SetState looks up the
 * target first, so a failed lookup changes nothing; after the switch it writes a trace line and
 * then tells the listeners.
 */
#include "Frame/GameStateMachine.h"

#include "App/Debug.h"
#include "App/Trace.h"
#include "Frame/Game.h"
#include "Frame/StateHome.h"
#include "Frame/StateLose.h"
#include "Frame/StateNone.h"
#include "Frame/StatePlaying.h"
#include "Frame/StateWin.h"

namespace InkDojo {

GameStateMachine::GameStateMachine() : _initialState(std::make_unique<StateNone>()) {
  dic.emplace(States::None, std::make_unique<StateNone>());
  dic.emplace(States::Home, std::make_unique<StateHome>());
  dic.emplace(States::Playing, std::make_unique<StatePlaying>());
  dic.emplace(States::Win, std::make_unique<StateWin>());
  dic.emplace(States::Lose, std::make_unique<StateLose>());
  _currentState = _initialState.get();
}

GameStateMachine::~GameStateMachine() = default;

std::string_view GameStateMachine::StateName(States state) {
  switch (state) {
    case States::None: return "None";
    case States::Home: return "Home";
    case States::Playing: return "Playing";
    case States::Lose: return "Lose";
    case States::Win: return "Win";
  }
  return "Unknown";
}

void GameStateMachine::SetState(States newState, bool ignoreCurrent) {
  // The type starts as None, so a first SetState(None) stops here unless ignoreCurrent is true.
  if (!ignoreCurrent && newState == _currentStateType) return;
  auto it = dic.find(newState);
  if (it == dic.end() || !it->second) {
    Engine::Debug::LogError(fmt::format("GameStateMachine: no state object for state {}", static_cast<int>(newState)),
                            this);
    return;
  }
  Game* root = Game::Instance();
  // Without a Game the switch still happens and listeners still hear of it; just Exit and Enter
  // are skipped.
  if (!root) Engine::Debug::LogError("GameStateMachine: no Game in the scene; state actions skipped", this);
  if (_currentState && root) _currentState->Exit(*root);
  // Pointer and type change before Enter, so code run from Enter already sees the new state as
  // current.
  _currentState = it->second.get();
  _currentStateType = newState;
  if (root) _currentState->Enter(*root);
  Engine::Trace::Write("state", {{"state", StateName(newState)}, {"value", static_cast<int>(newState)}});
  onStateChanged.Invoke(_currentStateType);
}

}  // namespace InkDojo
