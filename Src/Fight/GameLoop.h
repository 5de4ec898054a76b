#pragma once

#include <vector>

#include "Core/Event.h"
#include "Core/Ref.h"
#include "Fight/GameLoopStates.h"
#include "Frame/GameStateMachine.h"
#include "Frame/TrelvoBehaviour.h"
#include "Time/Routine.h"

namespace InkDojo {

class EnemyBehaviour;
class Map;

// The turns of a fight while the game is Playing, on the game root's object:
// the drawing phase (the mini-game panel open, one stroke), the fighter's
// attack phase (one hit per attack dot touched, or a finishing sweep of every
// enemy when every attack dot was touched) and the enemies' phase (each
// strikes back a random number of times). A turn is one routine, started by
// the stroke's end, with fixed pauses between hits.
//
// It follows the state machine through its change event, subscribing in its
// start hook (so it never sees the first entry into Home). Leaving Playing
// (Home, Win, Lose) stops the turn's routine and a pending panel opening, so
// an abandoned stage leaves nothing running and never touches the next map.
class GameLoop : public TrelvoBehaviour {
 public:
  // The pause after every single hit, the fighter's and the enemies'.
  static constexpr float HIT_PAUSE = 0.4f;
  static constexpr float GAUGE_STEP_DURATION = 0.25f;

  // Raised with the new phase each time it changes.
  Engine::Event<GameLoopStates> onChangeState;
  float openMiniGameDelay = 1;
  float playerAttackDelay = 1;
  float enemyAttackDelay = 1;
  float enemyRespawnDelay = 1;

  // The player's touch handling accepts touches only in MiniGame.
  GameLoopStates currentState() const { return _currentState; }
  // Does nothing when the phase is already `value`.
  void SetCurrentState(GameLoopStates value);

  // A finishing stroke: every attack touch the panel needed was made. A
  // panel without attack dots (0 of 0) never gives one.
  static bool IsFinishingStroke(int touchedAttackTargetCount, int totalAttackTargetsCount);

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Start() override;

 private:
  void StartGameLoop(GameStateMachine::States gameState);
  void OpenMiniGame();
  void CloseMiniGame();
  void StartAttackPhase();
  bool CalculateDamages() const;

  Engine::Routine AttackPhase(Engine::Ref<Map> map);
  // Hit i of the stroke (the last one when `last`) on the wave of `map`.
  void PlayerHit(const Engine::Ref<Map>& map, int i, bool last, bool isOneShot);
  Engine::Routine EnemiesStrike(Engine::Ref<Map> map);
  void HitLanded(Engine::Ref<Map> map, Engine::Ref<EnemyBehaviour> enemy, int hitNumber);

  GameLoopStates _currentState = GameLoopStates::None;
  Engine::Connection _stateChanged;
  Engine::Connection _strokeEnded;
};

}  // namespace InkDojo
