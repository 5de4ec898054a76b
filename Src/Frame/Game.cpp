/*
 * Runs the game scene from its root object: it wires the state machine and menus, swaps the stage,
 * ends a fight and pays out gold through flying coins. Awake must come first, since Start enters
 * the Home state through the machine that Awake finds. Reset replaces the stage clone held in map,
 * which the coin drop later reads to add to that stage's gold total. Missing references are logged
 * and the step that needs them is skipped, so the scene keeps running.
 */
#include "Frame/Game.h"

#include "App/Debug.h"
#include "App/Trace.h"
#include "Core/GameObject.h"
#include "Core/Instantiator.h"
#include "Core/Quaternion.h"
#include "Core/Reflector.h"
#include "Fight/Cam.h"
#include "Fight/GameLoop.h"
#include "Fight/Map.h"
#include "Frame/GameSounds.h"
#include "Frame/MenuGame.h"
#include "Frame/MenuHome.h"
#include "Frame/MenuLose.h"
#include "Frame/MenuWin.h"
#include "Frame/ResourcesManager.h"
#include "MiniGame/MiniGamePanel.h"
#include "MiniGame/Player.h"
#include "Progression/CurrencyManager.h"
#include "Progression/MenuUpgrade.h"
#include "Resources/Resources.h"
#include "Tween/Tweens.h"

namespace InkDojo {

// The strings are the names content files use for these fields, so renaming one breaks the content
// that sets it. gameLoop is absent because Awake takes it from this object.
void Game::Reflect(Engine::Reflector& r) {
  r.Field("_stateMachine", _stateMachine);
  r.Field("coinParent", coinParent);
  r.Field("coinPrefab", coinPrefab);
  r.Field("menuHome", menuHome);
  r.Field("menuGame", menuGame);
  r.Field("menuLose", menuLose);
  r.Field("menuWin", menuWin);
  r.Field("map", map);
}

MiniGamePanel* Game::miniGamePanel() const { return menuGame ? menuGame->miniGamePanel.Get() : nullptr; }

// When AwakeSingleton returns false nothing here is registered. A state machine set by content is
// kept; only an empty reference falls back to the component on this object.
void Game::Awake() {
  if (!AwakeSingleton()) return;
  SetGame(this);
  gameLoop = GetComponent<GameLoop>();
  if (!_stateMachine) {
    _stateMachine = GetComponent<GameStateMachine>();
    if (!_stateMachine) Engine::Debug::LogError("Game: no GameStateMachine on its object", this);
  }
  ReportMissingReferences();
}

// map is not in the list because it is legitimately empty until Reset places a stage.
void Game::ReportMissingReferences() const {
  const std::pair<const char*, bool> required[] = {
      {"menuHome", static_cast<bool>(menuHome)},     {"menuGame", static_cast<bool>(menuGame)},
      {"menuLose", static_cast<bool>(menuLose)},     {"menuWin", static_cast<bool>(menuWin)},
      {"coinParent", static_cast<bool>(coinParent)}, {"coinPrefab", static_cast<bool>(coinPrefab)}};
  for (const auto& [field, set] : required)
    if (!set) Engine::Debug::LogError(fmt::format("Game: {} is not set; what needs it is skipped", field), this);
}

MenuUpgrade* Game::menuUpgrade() const { return menuHome ? menuHome->menuUpgrade.Get() : nullptr; }

void Game::Start() {
  HideAllMenus();
  if (_stateMachine) _stateMachine->SetState(GameStateMachine::States::Home, true);
}

void Game::HideAllMenus() {
  if (menuHome) menuHome->gameObject()->SetActive(false);
  if (menuGame) menuGame->gameObject()->SetActive(false);
  if (menuLose) menuLose->gameObject()->SetActive(false);
  if (menuWin) menuWin->gameObject()->SetActive(false);
}

void Game::Reset() {
  if (map) Engine::Object::Destroy(map->gameObject());
  // Cleared before a new stage is sought, so a missing chooser, template or Map component leaves
  // it empty.
  map = nullptr;
  if (ResourcesManager* chooser = resourcesManager().Get()) {
    std::shared_ptr<Engine::Prefab> stage = chooser->GetMap();
    if (Engine::GameObject* clone = stage ? Engine::Instantiate(stage, transform()) : nullptr) {
      map = clone->GetComponent<Map>();
      if (!map) {
        // Without its Map nothing would ever remove it again.
        Engine::Debug::LogError(fmt::format("Game: stage template '{}' has no Map component; not placed", stage->file),
                                this);
        Engine::Object::Destroy(clone);
      }
    }
  } else {
    Engine::Debug::LogError("Game: no ResourcesManager in the scene; no stage placed", this);
  }
  // Comes after the new stage is cloned, when the local hold on its template has already ended
  // with the block above.
  Engine::Resources::UnloadUnusedAssets();
  if (cam())
    cam()->SetCameraPosition(true);
  else
    Engine::Debug::LogError("Game: no Cam in the scene; the camera stays where it is", this);
  if (player())
    player()->ResetPlayer();
  else
    Engine::Debug::LogError("Game: no Player in the scene; nothing to reset", this);
}

void Game::Win() {
  if (_stateMachine && _stateMachine->IsCurrentState(GameStateMachine::States::Playing))
    _stateMachine->SetState(GameStateMachine::States::Win, false);
}

void Game::Lose() {
  if (_stateMachine && _stateMachine->IsCurrentState(GameStateMachine::States::Playing))
    _stateMachine->SetState(GameStateMachine::States::Lose, false);
}

void Game::GoldDropFeedback(Engine::Vector3 spawnPosition, Engine::Transform* end, int coinCount, int earnings) {
  if (!cam()) {
    Engine::Debug::LogError("Game: no Cam in the scene; the coin drop is skipped", this);
    return;
  }
  // Projected once, before any delay, so all the coins start from the same screen point even if
  // the camera moves meanwhile.
  Engine::Vector2 screen = cam()->WorldToScreenPoint(spawnPosition);
  // The gold travels with coin 0, so a coinCount of 0 or less launches nothing and credits
  // nothing.
  for (int i = 0; i < coinCount; ++i) SpawnCoin({screen.x, screen.y, 0}, end, earnings, i);
}

// Coin i waits i * 0.05 s and flies for 0.5 s: coin 4 leaves at 0.2 s and lands at about 0.7 s.
// The callbacks hold Refs, tested again on use, because the target, the coin or this object may be
// destroyed in between.
void Game::SpawnCoin(Engine::Vector3 screenPosition, Engine::Ref<Engine::Transform> end, int earnings, int i) {
  Engine::Ref<Game> self = this;
  InvokeCallback(static_cast<float>(i) * COIN_INTERVAL, [self, screenPosition, end, earnings, i] {
    if (!self || !self->coinPrefab || !end) {
      Engine::Debug::LogError("Game: coin drop without a coin template or a target; coin skipped", self.Get());
      return;
    }
    Engine::GameObject* coin =
        Engine::Instantiate(self->coinPrefab, screenPosition, Engine::Quaternion::Identity(), self->coinParent.Get());
    if (!coin) return;
    Engine::Ref<Engine::GameObject> coinRef = coin;
    // The target's position is read at launch, so a coin does not follow a target that moves
    // during its flight.
    Engine::Tweens::Move(coin->transform(), end->position(), COIN_FLIGHT)
        .SetEase(Engine::Ease::InCubic)
        .OnComplete([self, end, coinRef, earnings, i] {
          if (end) {
            // Coins land 0.05 s apart but a pulse leg lasts 0.25 s, so the previous pulse is
            // finished first to keep two from scaling the icon at once.
            Engine::Tweens::Complete(end.Get());
            Engine::Tweens::Scale(end.Get(), ICON_PULSE_SCALE, ICON_PULSE_DURATION)
                .SetEase(Engine::Ease::Linear)
                .SetLoops(2, Engine::LoopType::Yoyo);
          }
          GameSounds::Effect(GameSounds::COINS);
          // Later coins are only for show: with 10 coins and earnings of 50, the first landing
          // adds 50 and the other nine add nothing.
          if (i == 0) {
            CurrencyManager* wallet = CurrencyManager::Instance();
            if (wallet)
              wallet->AddCurrency(CurrencyManager::CurrencyType::Gold, earnings);
            else
              Engine::Debug::LogError("Game: no CurrencyManager; the coin drop's gold is lost", self.Get());
            if (self && self->map) self->map->goldGainResults += earnings;
            if (Engine::Trace::IsOpen())
              Engine::Trace::Write("gold",
                                   {{"earned", earnings},
                                    {"coins", wallet ? wallet->GetCurrency(CurrencyManager::CurrencyType::Gold) : 0}});
          }
          if (coinRef) Engine::Object::Destroy(coinRef.Get());
        });
  });
}

}  // namespace InkDojo
