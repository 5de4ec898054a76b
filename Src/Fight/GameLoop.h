#pragma once

#include "Core/Event.h"
#include "Fight/GameLoopStates.h"
#include "Frame/GameStateMachine.h"
#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

// The phase loop of a fight, on the game root's object. It follows the state
// machine through its change event, subscribing in its start hook (so it
// never sees the first entry into Home, made in the game root's start hook).
//
// Partial: it records the states it is told about and holds the phase the
// player's touch handling reads; the drawing, attack and enemy phases come
// with the fight.
class GameLoop : public TrelvoBehaviour {
 public:
  // Raised with the new phase each time it changes.
  Engine::Event<GameLoopStates> onChangeState;

  GameLoopStates currentState() const { return _currentState; }
  // Does nothing when the phase is already `value`.
  void SetCurrentState(GameLoopStates value);

  // The last state the change event reported; None until the first one.
  GameStateMachine::States lastStateSeen = GameStateMachine::States::None;
  int stateChangesSeen = 0;

 protected:
  void Start() override;

 private:
  void OnStateChanged(GameStateMachine::States state);

  GameLoopStates _currentState = GameLoopStates::None;
  Engine::Ref<GameStateMachine> _machine;
  Engine::Connection _stateChanged;
};

}  // namespace InkDojo
