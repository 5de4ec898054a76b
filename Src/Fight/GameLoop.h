#pragma once

#include "Core/Event.h"
#include "Frame/GameStateMachine.h"
#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

// The phase loop of a fight, on the game root's object. It follows the state
// machine through its change event, subscribing in its start hook (so it
// never sees the first entry into Home, made in the game root's start hook).
//
// Partial: it only records the states it is told about; the drawing,
// attack and enemy phases come with the fight.
class GameLoop : public TrelvoBehaviour {
 public:
  // The last state the change event reported; None until the first one.
  GameStateMachine::States lastStateSeen = GameStateMachine::States::None;
  int stateChangesSeen = 0;

 protected:
  void Start() override;

 private:
  void OnStateChanged(GameStateMachine::States state);

  Engine::Ref<GameStateMachine> _machine;
  Engine::Connection _stateChanged;
};

}  // namespace InkDojo
