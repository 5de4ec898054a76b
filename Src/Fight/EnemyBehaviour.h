#pragma once

#include "Core/Event.h"
#include "Core/Ref.h"
#include "Core/Vector2Int.h"
#include "Core/Vector3.h"
#include "Frame/TrelvoBehaviour.h"
#include "Render/SortingGroup.h"
#include "Render/SpriteRenderer.h"

namespace InkDojo {

class EntityDamageable;
class EntityDamager;
class LootBox;
class Map;

// An enemy of a wave. At its creation (inside the map's clone call, with the
// wave already advanced) it scales its hit points and attack with the stage
// and the wave; a boss gets extra life bars. On death it pays gold, and a
// boss raises the dojo level.
class EnemyBehaviour : public TrelvoBehaviour {
 public:
  static constexpr float JUMP_POWER = 1.0f;
  static constexpr float JUMP_DURATION = 0.5f;
  static constexpr const char* DOJO = "DOJO_";

  // Strikes per enemy phase, drawn from x to y - 1 by the fight loop.
  Engine::Vector2Int minMaxAttackHits{1, 2};
  int addedEnemyMaxHPPerStage = 2;
  int addedEnemyAttackPerStage = 1;
  bool isBoss = false;
  Engine::Ref<EntityDamager> damager;
  Engine::Ref<EntityDamageable> damageable;

  // The hit points bonus for template hit points M at level L in wave W.
  static int MaxHPBonus(int templateMaxHP, int level, int wave, float perWave, int perStage);
  // The attack bonus at level L: (L - 1) x per stage, in integers.
  static int AttackBonus(int level, int perStage);

  // The entrance: draw order among the enemies, the shadow left on the
  // ground, and a jump onto `position`.
  void JumpToScreen(Engine::Vector3 position, int addedLayer);

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  Map* OwnerMap() const;
  void GenerateGoldForPlayer();
  void DojoLevelUp();

  Engine::Ref<Engine::SpriteRenderer> _shadow;
  Engine::Ref<Engine::SortingGroup> _sortingGroup;
  Engine::Ref<LootBox> _lootBox;
  Engine::Connection _goldOnDie;
  Engine::Connection _dojoOnDie;
};

}  // namespace InkDojo
