#pragma once

#include <memory>

#include "Core/Prefab.h"
#include "Core/Ref.h"
#include "Core/Transform.h"
#include "Core/Vector3.h"
#include "Frame/GameStateMachine.h"
#include "Frame/Singleton.h"

namespace InkDojo {

class GameLoop;
class Map;
class MenuGame;
class MenuHome;
class MenuLose;
class MenuUpgrade;
class MenuWin;
class MiniGamePanel;

// The root of the game scene: it owns the four menus, the stage currently
// placed, the state machine (a component on its own object) and the coin
// drop that pays out gold.
class Game : public Singleton<Game> {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::GAME_ROOT;
  static constexpr float COIN_INTERVAL = 0.05f;
  static constexpr float COIN_FLIGHT = 0.5f;
  static constexpr float ICON_PULSE_SCALE = 1.1f;
  static constexpr float ICON_PULSE_DURATION = 0.25f;

  Engine::Ref<GameLoop> gameLoop;
  Engine::Ref<Engine::Transform> coinParent;
  std::shared_ptr<Engine::Prefab> coinPrefab;
  Engine::Ref<MenuHome> menuHome;
  Engine::Ref<MenuGame> menuGame;
  Engine::Ref<MenuLose> menuLose;
  Engine::Ref<MenuWin> menuWin;
  // The stage clone in the scene; empty until the first entry into Home.
  Engine::Ref<Map> map;

  GameStateMachine* StateMachine() const { return _stateMachine.Get(); }
  // The drawing panel the game menu holds; nullptr without one.
  MiniGamePanel* miniGamePanel() const;
  // The upgrade list held by the home menu; empty without one.
  MenuUpgrade* menuUpgrade() const;

  // Replaces the stage: the old clone goes, the chooser's template is cloned
  // under this object, unused assets are released, and the camera and the
  // player are made ready for the home screen.
  void Reset();
  // Only while Playing; a late win or loss is ignored.
  void Win();
  void Lose();
  // Sends `coinCount` coins from a world point to `end`, one every 0.05 s;
  // the whole `earnings` are credited once, when the first coin arrives.
  void GoldDropFeedback(Engine::Vector3 spawnPosition, Engine::Transform* end, int coinCount, int earnings);

  int HookOrder() const override { return HOOK_ORDER; }
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SpawnCoin(Engine::Vector3 screenPosition, Engine::Ref<Engine::Transform> end, int earnings, int i);
  void HideAllMenus();
  // Configuration errors, named once at creation instead of at every use.
  void ReportMissingReferences() const;

  Engine::Ref<GameStateMachine> _stateMachine;
};

}  // namespace InkDojo
