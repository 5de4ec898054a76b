/*
 * Runs a fight as a cycle of phases. Entering Playing spawns a wave and, after a delay, opens the
 * drawing panel; the end of the player's stroke starts AttackPhase, which plays the fighter's
 * hits, then either brings the next wave or lets the enemies strike back, and at last reopens the
 * panel or reports a loss. Damage comes later than the call that starts a hit, so dead enemies
 * leave the wave in HitLanded and the phases wait between steps. The routines hold the stage as a
 * Ref and test it again after waits, since it can be gone by then.
 */
#include "Fight/GameLoop.h"

#include "App/Debug.h"
#include "App/Random.h"
#include "App/Trace.h"
#include "Core/GameObject.h"
#include "Core/ReflectEnum.h"
#include "Core/Reflector.h"
#include "Fight/EnemyBehaviour.h"
#include "Fight/EntityDamageable.h"
#include "Fight/EntityDamager.h"
#include "Fight/Map.h"
#include "Frame/Game.h"
#include "Frame/GameHaptics.h"
#include "Frame/GameSounds.h"
#include "Frame/MenuGame.h"
#include "MiniGame/MiniGamePanel.h"
#include "MiniGame/Player.h"

namespace InkDojo {

namespace {
std::string_view NameOf(GameLoopStates state) {
  for (const auto& [value, text] : Engine::ReflectEnum<GameLoopStates>::names)
    if (value == state) return text;
  // Reached for a value the name table does not list, so the trace still gets a text.
  return "?";
}
}  // namespace

void GameLoop::Reflect(Engine::Reflector& r) {
  r.Field("openMiniGameDelay", openMiniGameDelay);
  r.Field("playerAttackDelay", playerAttackDelay);
  r.Field("enemyAttackDelay", enemyAttackDelay);
  r.Field("enemyRespawnDelay", enemyRespawnDelay);
  r.Field("_currentState", _currentState);
}

void GameLoop::Start() {
  GameStateMachine* machine = game() ? game()->StateMachine() : nullptr;
  if (machine)
    _stateChanged = machine->onStateChanged.Connect([this](GameStateMachine::States s) { StartGameLoop(s); });
  else
    Engine::Debug::LogError("GameLoop: no game state machine to follow; no fight runs", this);
  if (player())
    _strokeEnded = player()->onMouseUp.Connect([this] { StartAttackPhase(); });
  else
    Engine::Debug::LogError("GameLoop: no Player in the scene; strokes start no attack", this);
}

void GameLoop::SetCurrentState(GameLoopStates value) {
  if (value == _currentState) return;
  // Stored before the event is raised, so a listener that reads currentState() gets the new phase.
  _currentState = value;
  if (Engine::Trace::IsOpen()) Engine::Trace::Write("loop", {{"state", NameOf(value)}});
  onChangeState.Invoke(value);
}

bool GameLoop::IsFinishingStroke(int touched, int total) {
  // With 4 dots, 3 touched give 0.75 and no finisher, 4 give 1. For 0 of 0 the float division
  // yields NaN, and NaN >= 1 is false; an integer division would be undefined there.
  return static_cast<float>(touched) / static_cast<float>(total) >= 1.0f;
}

bool GameLoop::CalculateDamages() const {
  const MiniGamePanel* panel = game() ? game()->miniGamePanel() : nullptr;
  if (!player() || !panel) return false;
  return IsFinishingStroke(player()->touchedAttackTargetCount, panel->totalAttackTargetsCount);
}

void GameLoop::StartGameLoop(GameStateMachine::States gameState) {
  // Switched off, it runs no fight and leaves the phase to whoever sets it.
  if (!enabled()) return;
  if (gameState != GameStateMachine::States::Playing) {
    // The turn of a stage left behind ends here, with its pending opening.
    StopAllRoutines();
    return;
  }
  // Leaving Playing does not change the phase, so it may still hold one from the stage before.
  SetCurrentState(GameLoopStates::None);
  Map* map = game() ? game()->map.Get() : nullptr;
  if (!map) {
    Engine::Debug::LogError("GameLoop: no stage placed; the fight does not start", this);
    return;
  }
  map->SpawnNextEnemies();
  InvokeCallback(openMiniGameDelay, [this] { OpenMiniGame(); });
}

void GameLoop::OpenMiniGame() {
  SetCurrentState(GameLoopStates::MiniGame);
  if (MiniGamePanel* panel = game() ? game()->miniGamePanel() : nullptr)
    panel->Display();
  else
    Engine::Debug::LogError("GameLoop: no mini-game panel in the game menu; no drawing phase", this);
}

void GameLoop::CloseMiniGame() {
  if (MiniGamePanel* panel = game() ? game()->miniGamePanel() : nullptr) panel->Hide();
}

void GameLoop::StartAttackPhase() {
  // The stage is fixed here for the whole turn: the routine goes on with this Ref instead of
  // asking the game again, so it cannot turn to a later stage's map.
  if (enabled()) StartRoutine(AttackPhase(game() ? game()->map : nullptr));
}

Engine::Routine GameLoop::AttackPhase(Engine::Ref<Map> map) {
  CloseMiniGame();
  SetCurrentState(GameLoopStates::PlayerAttack);
  // Settled once, before the hits, so the whole stroke is either a finishing sweep or a run of
  // single hits.
  const bool isOneShot = CalculateDamages();
  co_await Engine::Wait(playerAttackDelay);

  // One hit per touched dot: 3 touches give i = 0, 1, 2, and i = 2 is the last since 2 + 1 == 3.
  // The player is looked up again on each pass because it may vanish during a pause.
  for (int i = 0; player() && i < player()->touchedAttackTargetCount; ++i) {
    if (!map) co_return;
    PlayerHit(map, i, i + 1 == player()->touchedAttackTargetCount, isOneShot);
    co_await Engine::Wait(HIT_PAUSE);
  }
  if (!map) co_return;

  // HitLanded takes dead enemies off this list some time after PlayerHit returns, so the list must
  // not be judged before the loop's last pause.
  if (map->currentEnemies.empty()) {
    co_await Engine::Wait(enemyRespawnDelay);
    if (!map) co_return;
    // After the last wave this wins the stage, which stops this routine at
    // its next wait; the gauge still takes its step.
    map->SpawnNextEnemies();
    if (MenuGame* menu = game() ? game()->menuGame.Get() : nullptr)
      menu->AddToGauge(static_cast<float>(map->mapLevels.size()), GAUGE_STEP_DURATION);
  } else {
    SetCurrentState(GameLoopStates::EnemyAttack);
    co_await Engine::Wait(enemyAttackDelay);
    if (!map) co_return;
    co_await EnemiesStrike(map);
  }

  // The loop above reads this count on each pass, so it is cleared after the hits and before the
  // panel opens for the next stroke.
  if (player()) player()->touchedAttackTargetCount = 0;
  co_await Engine::Wait(openMiniGameDelay);
  const EntityDamageable* fighter = player() ? player()->damageable.Get() : nullptr;
  // Defeat is decided here, once the enemies' whole phase is over, and not at the hit that brought
  // the fighter down.
  if (fighter && fighter->currentHP() <= 0) {
    if (game()) game()->Lose();
  } else if (game() && game()->StateMachine() &&
             game()->StateMachine()->IsCurrentState(GameStateMachine::States::Playing)) {
    OpenMiniGame();
  }
}

void GameLoop::PlayerHit(const Engine::Ref<Map>& map, int i, bool last, bool isOneShot) {
  // The caller must have checked the player and the map just before; both are used here without a
  // test.
  EntityDamager* damager = player()->damager.Get();
  if (!damager) {
    Engine::Debug::LogError("GameLoop: the Player has no EntityDamager; its hit is skipped", this);
    return;
  }
  if (isOneShot) {
    // Every enemy is struck by every hit, the list as it stands when the hit
    // starts: starting one enemy's strike lands the previous one's, which may
    // take that enemy out of the list before the sweep reaches the next.
    const std::vector<Engine::Ref<EnemyBehaviour>> sweep = map->currentEnemies;
    if (last && !sweep.empty()) GameSounds::Effect(GameSounds::FINISHER);
    for (size_t j = 0; j < sweep.size(); ++j) {
      EnemyBehaviour* enemy = sweep[j].Get();
      if (!enemy || !enemy->damageable) continue;
      // Holds Refs, not raw pointers: the hit lands later, and HitLanded tests whether the enemy
      // and the stage still exist.
      auto landed = [this, map, e = sweep[j], i] { HitLanded(map, e, i + 1); };
      // With 3 touches and 2 enemies, hits 1 and 2 wound both without killing, and hit 3 takes a
      // whole life bar from both. Only the first enemy of a sweep gets the animated strike, so the
      // fighter swings once per hit.
      if (last)
        damager->AttackOneShot(enemy->damageable.Get(), j == 0, false, landed);
      else
        damager->Attack(enemy->damageable.Get(), j == 0, false, landed);
    }
    return;
  }
  if (map->currentEnemies.empty() || !map->currentEnemies.front() || !map->currentEnemies.front()->damageable) {
    Engine::Debug::LogError(
        fmt::format("GameLoop: no enemy left for hit {} on '{}'; the hit is skipped", i + 1, map->gameObject()->name),
        this);
    return;
  }
  Engine::Ref<EnemyBehaviour> enemy = map->currentEnemies.front();
  // The last enemy standing may die only from the last hit, so earlier hits do not run out of
  // targets. With 3 hits on 2 enemies, hit 1 may kill the first; hit 2 then leaves the second at
  // least 1 hit point, and hit 3 may finish it.
  const bool canKill = map->currentEnemies.size() > 1 || last;
  damager->Attack(enemy->damageable.Get(), true, canKill, [this, map, enemy, i] { HitLanded(map, enemy, i + 1); });
}

void GameLoop::HitLanded(Engine::Ref<Map> map, Engine::Ref<EnemyBehaviour> enemy, int hitNumber) {
  if (!enemy) return;
  GameHaptics::Medium();
  if (player()) player()->GenerateHitText(hitNumber, enemy->transform()->position());
  if (map && enemy->damageable && enemy->damageable->currentHP() <= 0) map->RemoveFromCurrentEnemies(enemy.Get());
}

Engine::Routine GameLoop::EnemiesStrike(Engine::Ref<Map> map) {
  // No enemy can die in this phase, so the list stays as it is.
  const std::vector<Engine::Ref<EnemyBehaviour>> enemies = map->currentEnemies;
  for (const Engine::Ref<EnemyBehaviour>& enemy : enemies) {
    if (!map) co_return;
    if (!enemy || !enemy->damager) continue;
    const int hits = Engine::Random::Current().Range(enemy->minMaxAttackHits.x, enemy->minMaxAttackHits.y);
    for (int h = 0; h < hits; ++h) {
      EntityDamageable* fighter = player() ? player()->damageable.Get() : nullptr;
      if (!enemy || !fighter) co_return;
      // Only an enemy's final strike may kill: of 3 strikes, the first two leave the fighter at
      // least 1 hit point.
      enemy->damager->Attack(fighter, true, h == hits - 1);
      co_await Engine::Wait(HIT_PAUSE);
    }
  }
}

}  // namespace InkDojo
