/*
 * Scales an enemy once as it wakes, then lets its death drive the rewards. Awake finds the sibling
 * components and the map, and writes the bonuses into EntityDamageable and EntityDamager, which
 * add them to their base values. Start subscribes to the damageable's onDie, so gold and the dojo
 * level follow from TakeDamage or InstantKill without the fight code calling this class. The map's
 * current wave must be set before Awake, because the scaling is not repeated later.
 */
#include "Fight/EnemyBehaviour.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "App/Debug.h"
#include "App/Trace.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Core/Saturating.h"
#include "Data/ADataManager.h"
#include "Fight/EntityDamageable.h"
#include "Fight/EntityDamager.h"
#include "Fight/LootBox.h"
#include "Fight/Map.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/GameSounds.h"
#include "Progression/DojoManager.h"
#include "Tween/Tweens.h"

namespace InkDojo {

namespace {
// Clamps instead of wrapping when a 64-bit result does not fit an int.
int ToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }
}  // namespace

void EnemyBehaviour::Reflect(Engine::Reflector& r) {
  r.Field("minMaxAttackHits", minMaxAttackHits);
  r.Field("addedEnemyMaxHPPerStage", addedEnemyMaxHPPerStage);
  r.Field("addedEnemyAttackPerStage", addedEnemyAttackPerStage);
  r.Field("isBoss", isBoss);
  r.Field("damager", damager);
  r.Field("damageable", damageable);
  r.Field("_shadow", _shadow);
  r.Field("_sortingGroup", _sortingGroup);
  r.Field("_lootBox", _lootBox);
}

int EnemyBehaviour::MaxHPBonus(int templateMaxHP, int level, int wave, float perWave, int perStage) {
  // The wave part in floats, the stage part in whole numbers (kept in range),
  // then their sum rounded half to even.
  const float byWave = perWave * static_cast<float>(templateMaxHP) * static_cast<float>(wave);
  // Level 1 adds nothing. With 10 template points, level 3, wave 2, 0.25 per wave and 2 per stage,
  // this part is 2 x 12 = 24, the wave part is 5 and the bonus is 29.
  const int byStage = ToInt((static_cast<int64_t>(level) - 1) * (static_cast<int64_t>(templateMaxHP) + perStage));
  const float sum = byWave + static_cast<float>(byStage);
  // NaN fails both range tests below and would reach the cast, which is undefined for it.
  if (std::isnan(sum)) return 0;
  const float rounded = std::nearbyint(sum);
  // This is the largest float below 2^31; the next one up no longer fits an int, so the range is
  // tested before the cast.
  if (rounded >= 2147483520.0f) return INT_MAX;
  if (rounded <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(rounded);
}

int EnemyBehaviour::AttackBonus(int level, int perStage) { return ToInt((static_cast<int64_t>(level) - 1) * perStage); }

Map* EnemyBehaviour::OwnerMap() const {
  // A map above the enemy in the hierarchy wins over the game's current map; the result can still
  // be null.
  if (Map* map = gameObject()->GetComponentInParent<Map>()) return map;
  return game() ? game()->map.Get() : nullptr;
}

void EnemyBehaviour::Awake() {
  TrelvoBehaviour::Awake();
  damager = GetComponent<EntityDamager>();
  damageable = GetComponent<EntityDamageable>();
  _sortingGroup = GetComponent<Engine::SortingGroup>();
  _lootBox = GetComponent<LootBox>();
  // All three parts are checked before anything is changed, so an enemy is either scaled fully or
  // left with its own values.
  const Map* map = OwnerMap();
  if (!damageable || !damager || !map) {
    Engine::Debug::LogError(fmt::format("EnemyBehaviour: '{}' lacks {}; it is not scaled", gameObject()->name,
                                        !damageable ? "an EntityDamageable"
                                        : !damager  ? "an EntityDamager"
                                                    : "a Map above it"),
                            this);
    return;
  }
  // Sets both the bar count and the bars left, so the result is the same whether the damageable's
  // own Awake runs before or after this one.
  if (isBoss) damageable->UpdateLifeBarCount(Engine::SaturatingAdd(damageable->lifeCount, map->addedHPBar()));
  const int level = dataManager() ? dataManager()->GetLevel() : DataManager::DEFAULT_LEVEL;
  // maxHP() is read as an argument before the new bonus is stored, so the new bonus does not feed
  // into its own calculation.
  damageable->addedMaxHPBonus = MaxHPBonus(damageable->maxHP(), level, map->currentWave,
                                           map->addedMaxHPMultiplierPerWave, addedEnemyMaxHPPerStage);
  // Must follow the bonus: SetCurrentHP clamps to maxHP(), and the old maximum would leave the
  // enemy short of full health.
  damageable->SetCurrentHP(damageable->maxHP());
  damager->addedBaseAttack = AttackBonus(level, addedEnemyAttackPerStage);
}

void EnemyBehaviour::Start() {
  // Only the damageable is needed here, so an enemy left unscaled for want of a damager or a map
  // still pays out on death.
  if (!damageable) return;
  _goldOnDie = damageable->onDie.Connect([this] { GenerateGoldForPlayer(); });
  if (isBoss) _dojoOnDie = damageable->onDie.Connect([this] { DojoLevelUp(); });
}

void EnemyBehaviour::JumpToScreen(Engine::Vector3 position, int addedLayer) {
  if (_sortingGroup)
    _sortingGroup->sortingOrder = addedLayer;
  else
    Engine::Debug::LogError(
        fmt::format("EnemyBehaviour: '{}' has no SortingGroup; its draw order is left as it is", gameObject()->name),
        this);
  // The shadow stays on the ground while the enemy jumps.
  if (_shadow) {
    // Taken out of the enemy's hierarchy, the shadow is no longer carried by the jump tween;
    // without a map it becomes a sibling of the enemy.
    const Map* map = OwnerMap();
    _shadow->transform()->SetParent(map ? map->transform() : transform()->parent(), true);
  }
  // False drops a running tween without completing it, so a hit that EntityDamager has pending on
  // this transform does not land.
  Engine::Tweens::Kill(transform(), false);
  Engine::Tweens::Jump(transform(), position, JUMP_POWER, 1, JUMP_DURATION).SetEase(Engine::Ease::Linear);
}

void EnemyBehaviour::GenerateGoldForPlayer() {
  if (!_lootBox) {
    Engine::Debug::LogError(fmt::format("EnemyBehaviour: '{}' has no LootBox; it pays nothing", gameObject()->name),
                            this);
    return;
  }
  if (isBoss)
    _lootBox->SpawnChest();
  else
    _lootBox->SpawnGolds();
}

// The dojo manager raises the stored level and keeps the celebration for the
// next home screen. Without one (a scene with no dojo), the stored level still
// rises: it is the player's progress; only the celebration is lost.
void EnemyBehaviour::DojoLevelUp() {
  if (DojoManager* dojo = DojoManager::Instance()) {
    dojo->LevelUp();
  } else {
    Engine::Debug::LogWarning(
        fmt::format("EnemyBehaviour: '{}' found no dojo manager; the dojo level rises uncelebrated",
                    gameObject()->name),
        this);
    Trelvo::Corvane::ADataManager::SetInt(DOJO, Engine::SaturatingAdd(DojoManager::StoredDojoLevel(), 1));
  }
  GameSounds::Effect(GameSounds::BOSS_DOWN);
  // Read after the level has been raised, so the trace holds the new level.
  if (Engine::Trace::IsOpen()) Engine::Trace::Write("dojo", {{"level", DojoManager::StoredDojoLevel()}});
}

}  // namespace InkDojo
