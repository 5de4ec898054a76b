#pragma once

#include <memory>
#include <vector>

#include "Core/Event.h"
#include "Core/Ref.h"
#include "Frame/GameStateMachine.h"
#include "Frame/TrelvoBehaviour.h"
#include "Render/Sprite.h"
#include "Render/SpriteRenderer.h"

namespace InkDojo {

// The dojo level: stored under "DOJO_" (1 until the first boss falls),
// raised by one per boss, shown as the dojo's picture behind the fighter.
// The picture follows the stored level at start and at every return to the
// home screen, not at the moment the boss dies.
class DojoManager : public TrelvoBehaviour {
 public:
  static constexpr const char* DOJO = "DOJO_";
  static constexpr int DEFAULT_LEVEL = 1;
  static constexpr int UPDATE_DOJO_LEVEL_STEP = 5;

  // The last dojo manager created; empty once it is destroyed.
  static DojoManager* Instance();

  // Entry 0 for level 1, entry 1 for level 2, ...; the last serves every
  // higher level.
  std::vector<std::shared_ptr<Engine::Sprite>> dojoSprites;
  // Stages per boss cycle; read by the gauge.
  int updateDojoLevelStep = UPDATE_DOJO_LEVEL_STEP;
  Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
  // A level gained whose feedback the home screen has not played yet; not
  // stored, so a level gained in a run that ends first is never celebrated.
  bool hasLevelUp = false;

  // The stored level, read at the time of use.
  static int StoredDojoLevel();
  int dojoLevel() const { return StoredDojoLevel(); }
  void SetDojoLevel(int value);
  // A boss fell: one level more, celebrated on the next home screen.
  void LevelUp();

  void SetDojo();
  void SetDojo(GameStateMachine::States gameState);

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::Connection _stateChanged;
};

}  // namespace InkDojo
