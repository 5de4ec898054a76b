/*
 * Holds the dojo level in the data store and shows the matching picture. Awake publishes the
 * manager through a slot that lives as long as the engine run; Start subscribes to game state
 * changes and sets the first picture. LevelUp only stores the level and raises hasLevelUp, and the
 * picture catches up when the state next becomes Home.
 */
#include "Progression/DojoManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Core/Saturating.h"
#include "Data/ADataManager.h"
#include "Frame/Game.h"

namespace InkDojo {

namespace {
// One per run: a new EngineLoop starts without one.
struct Holder {
  Engine::Ref<DojoManager> instance;
};
// Returned by reference, because Awake assigns through it.
Engine::Ref<DojoManager>& InstanceSlot() { return Engine::EngineLoop::RunLocal<Holder>().instance; }
}  // namespace

DojoManager* DojoManager::Instance() { return InstanceSlot().Get(); }

void DojoManager::Reflect(Engine::Reflector& r) {
  r.Field("dojoSprites", dojoSprites);
  r.Field("updateDojoLevelStep", updateDojoLevelStep);
  r.Field("spriteRenderer", spriteRenderer);
  r.Field("hasLevelUp", hasLevelUp);
}

int DojoManager::StoredDojoLevel() { return Trelvo::Corvane::ADataManager::GetInt(DOJO, DEFAULT_LEVEL); }

void DojoManager::SetDojoLevel(int value) { Trelvo::Corvane::ADataManager::SetInt(DOJO, value); }

void DojoManager::LevelUp() {
  // The addition saturates, so a level at the top of the int range stays there instead of
  // overflowing.
  SetDojoLevel(Engine::SaturatingAdd(dojoLevel(), 1));
  hasLevelUp = true;
}

void DojoManager::Awake() {
  TrelvoBehaviour::Awake();
  InstanceSlot() = this;
}

void DojoManager::Start() {
  if (game() && game()->StateMachine())
    _stateChanged =
        game()->StateMachine()->onStateChanged.Connect([this](GameStateMachine::States state) { SetDojo(state); });
  else
    Engine::Debug::LogError(gameObject()->Path() + ": no game state machine; the dojo picture changes only at start",
                            this);
  // Runs with or without a state machine, so the first picture never depends on the subscription.
  SetDojo();
}

void DojoManager::OnDestroy() {
  // The handler captures this object, so it must be disconnected before the object goes away.
  _stateChanged.Disconnect();
  TrelvoBehaviour::OnDestroy();
}

void DojoManager::SetDojo(GameStateMachine::States gameState) {
  if (gameState == GameStateMachine::States::Home) SetDojo();
}

void DojoManager::SetDojo() {
  const int level = dojoLevel();
  // Both checks protect the index below: size() - 1 would wrap on an empty list, and level 0 would
  // turn into a huge index and pick the last picture.
  if (dojoSprites.empty() || level < 1) {
    Engine::Debug::LogError(fmt::format("{}: no dojo picture for level {} ({} pictures); the picture stays",
                                        gameObject()->Path(), level, dojoSprites.size()),
                            this);
    return;
  }
  if (!spriteRenderer) {
    Engine::Debug::LogError(gameObject()->Path() + ": no spriteRenderer; the dojo picture is not shown", this);
    return;
  }
  // With 4 pictures, level 2 gives index 1 and level 7 gives min(6, 3) = 3.
  const size_t index = std::min(static_cast<size_t>(level - 1), dojoSprites.size() - 1);
  spriteRenderer->sprite = dojoSprites[index];
}

}  // namespace InkDojo
