/*
 * Holds the waves of a stage and the enemies now on it. Awake sets the wave counter before the
 * first wave and prepares the gauge and boss marker; each SpawnNextEnemies call then moves one
 * wave on, and the call after the last wave wins the game. Spawn fills currentEnemies, and
 * RemoveFromCurrentEnemies takes the dead out. Within a wave, GetPresetTargets hands out dot
 * layouts through an index that each new wave resets. Random choices draw from the shared
 * Random::Current().
 */
#include "Fight/Map.h"

#include <algorithm>

#include "App/Debug.h"
#include "App/Random.h"
#include "App/Trace.h"
#include "Core/GameObject.h"
#include "Core/Instantiator.h"
#include "Core/Reflector.h"
#include "Fight/EnemyBehaviour.h"
#include "Fight/EntityDamageable.h"
#include "Fight/EntityDamager.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/MenuGame.h"
#include "Frame/ResourcesManager.h"
#include "Progression/MenuUpgrade.h"

namespace InkDojo {

void Map::Reflect(Engine::Reflector& r) {
  r.Field("addedMaxHPMultiplierPerWave", addedMaxHPMultiplierPerWave);
  r.Field("addedGoldPerUpgradeLevel", addedGoldPerUpgradeLevel);
  r.Field("goldGainResults", goldGainResults);
  r.Field("enemyStartPosition", enemyStartPosition);
  r.Field("enemyEndPositions", enemyEndPositions);
  r.Field("currentEnemies", currentEnemies);
  r.Field("currentWave", currentWave);
  r.Field("mapLevels", mapLevels);
  r.Field("_currentTargetMapIndex", _currentTargetMapIndex);
}

int Map::addedHPBar() const {
  const int level = dataManager() ? dataManager()->GetLevel() : DataManager::DEFAULT_LEVEL;
  // Whole-number division: levels 1 and 2 give 0, levels 3 to 5 give 1, level 6 gives 2.
  return level / 3;
}

void Map::Awake() {
  TrelvoBehaviour::Awake();
  // SpawnNextEnemies counts up before it reads the wave, so -1 makes its first call use wave 0.
  currentWave = -1;
  if (mapLevels.empty())
    Engine::Debug::LogError(
        fmt::format("Map: '{}' has no waves; the stage is won at its first spawn", gameObject()->name), this);
  MenuGame* menu = game() ? game()->menuGame.Get() : nullptr;
  if (!menu) return;
  menu->SetGauge(static_cast<float>(mapLevels.size()), 0, 0);
  bool boss = false;
  if (!mapLevels.empty()) {
    const MapLevel& last = mapLevels.back();
    if (last.enemyPrefabs.empty())
      Engine::Debug::LogError(
          fmt::format("Map: '{}': the last wave has no enemy templates; the boss marker stays hidden",
                      gameObject()->name),
          this);
    else {
      // The first template of the last wave alone decides the marker, even if that wave has
      // several.
      const std::shared_ptr<Engine::Prefab>& enemy = last.enemyPrefabs.front();
      ResourcesManager* resources = resourcesManager().Get();
      // An empty answer means not checked yet, which differs from a known false. The result is
      // stored, so a template needs cloning only when nothing is known of it.
      std::optional<bool> known = resources ? resources->KnownBoss(enemy) : std::nullopt;
      boss = known ? *known : IsBossTemplate(enemy);
      if (resources && !known) resources->RememberBoss(enemy, boss);
    }
  }
  if (menu->iBoss) menu->iBoss->gameObject()->SetActive(boss);
}

bool Map::IsBossTemplate(const std::shared_ptr<Engine::Prefab>& enemy) {
  if (!enemy) return false;
  // Cloned under an inactive holder, so no hook of the clone runs; the clone
  // reads its fields as any spawn would, variants and overrides included.
  Engine::GameObject* holder = Engine::GameObject::Create("BossCheck");
  // Must come before the clone is made, or the clone would wake up as a real enemy.
  holder->SetActive(false);
  bool boss = false;
  if (Engine::GameObject* clone = Engine::Instantiate(enemy, holder->transform()))
    if (const EnemyBehaviour* behaviour = clone->GetComponent<EnemyBehaviour>()) boss = behaviour->isBoss;
  // Takes the clone with it at once, so nothing of the check is left in the scene.
  Engine::Object::DestroyImmediate(holder);
  return boss;
}

void Map::SpawnNextEnemies() {
  _currentTargetMapIndex = 0;
  ++currentWave;
  // With 3 waves, calls 1 to 3 spawn waves 0 to 2; call 4 reaches 3 and wins. A stage without
  // waves wins on call 1.
  if (currentWave >= static_cast<int>(mapLevels.size())) {
    if (game()) game()->Win();
    return;
  }
  const MapLevel& wave = mapLevels[static_cast<size_t>(currentWave)];
  Engine::Random& random = Engine::Random::Current();
  // The upper bound is not drawn: 3 layouts give 0, 1 or 2. Other waves start with layout 0.
  if (wave.isRandom && !wave.targetPresetPrefabs.empty())
    _currentTargetMapIndex = random.Range(0, static_cast<int>(wave.targetPresetPrefabs.size()));
  int n = random.Range(wave.enemyCount.x, wave.enemyCount.y);
  // Spawn draws an index from this list, so an empty one must not get that far.
  if (n > 0 && wave.enemyPrefabs.empty()) {
    Engine::Debug::LogError(
        fmt::format("Map: '{}': wave {} has no enemy templates; no enemy spawned", gameObject()->name, currentWave),
        this);
    n = 0;
  }
  // Spawn uses i as an index into the end positions, so the count is cut to fit: 4 enemies for 3
  // positions become 3.
  if (n > static_cast<int>(enemyEndPositions.size())) {
    Engine::Debug::LogError(fmt::format("Map: '{}': wave {} draws {} enemies for {} end positions; the rest are "
                                        "not spawned",
                                        gameObject()->name, currentWave, n, enemyEndPositions.size()),
                            this);
    n = static_cast<int>(enemyEndPositions.size());
  }
  for (int i = 0; i < n; ++i) Spawn(wave, i);
  if (Engine::Trace::IsOpen()) {
    nlohmann::ordered_json enemies = nlohmann::ordered_json::array();
    for (const auto& enemy : currentEnemies)
      if (enemy && enemy->damageable && enemy->damager)
        enemies.push_back({{"name", enemy->gameObject()->name},
                           {"maxHP", enemy->damageable->maxHP()},
                           {"lives", enemy->damageable->currentLifeLeft},
                           {"attack", enemy->damager->attack()}});
    Engine::Trace::Write("wave", {{"wave", currentWave}, {"enemies", enemies}});
  }
}

void Map::Spawn(const MapLevel& wave, int i) {
  Engine::Random& random = Engine::Random::Current();
  const auto& enemyTemplate =
      wave.enemyPrefabs[static_cast<size_t>(random.Range(0, static_cast<int>(wave.enemyPrefabs.size())))];
  // Enemies share one start point, so the second and later ones are shifted in height.
  const float offset = i == 0 ? 0.0f : i == 1 ? SECOND_ENEMY_OFFSET : LATER_ENEMY_OFFSET;
  const Engine::Transform* start = enemyStartPosition ? enemyStartPosition.Get() : transform();
  Engine::GameObject* clone =
      enemyTemplate ? Engine::Instantiate(enemyTemplate, start->position() + Engine::Vector3{0, offset, 0},
                                          start->rotation(), transform())
                    : nullptr;
  EnemyBehaviour* enemy = clone ? clone->GetComponent<EnemyBehaviour>() : nullptr;
  if (!enemy) {
    Engine::Debug::LogError(fmt::format("Map: '{}': wave {}: an enemy template is missing or has no EnemyBehaviour; "
                                        "that enemy is skipped",
                                        gameObject()->name, currentWave),
                            this);
    // Without an EnemyBehaviour the object could not be tracked as an enemy, so it is not left on
    // the stage.
    if (clone) Engine::Object::Destroy(clone);
    return;
  }
  currentEnemies.emplace_back(enemy);
  // The place follows the spawn number, not the list size: if enemy 0 was skipped, enemy 1 still
  // goes to position 1. A missing end position keeps the enemy at the start point.
  const Engine::Transform* end = enemyEndPositions[static_cast<size_t>(i)].Get();
  const int layer = i == 0 ? 0 : i == 1 ? 1 : -1;
  enemy->JumpToScreen(end ? end->position() : start->position(), layer);
}

std::shared_ptr<Engine::Prefab> Map::GetPresetTargets() {
  if (currentWave < 0 || currentWave >= static_cast<int>(mapLevels.size())) {
    Engine::Debug::LogError(
        fmt::format("Map: '{}': no wave in progress ({}); no dot layout", gameObject()->name, currentWave), this);
    return nullptr;
  }
  const MapLevel& wave = mapLevels[static_cast<size_t>(currentWave)];
  const auto& layouts = wave.targetPresetPrefabs;
  if (layouts.empty()) {
    Engine::Debug::LogError(
        fmt::format("Map: '{}': wave {} has no dot layouts; no drawing phase", gameObject()->name, currentWave), this);
    return nullptr;
  }
  if (_currentTargetMapIndex < 0 || _currentTargetMapIndex >= static_cast<int>(layouts.size()))
    _currentTargetMapIndex = 0;
  // Taken before the index moves on, so the caller gets the current layout and the steps below
  // choose the next.
  std::shared_ptr<Engine::Prefab> result = layouts[static_cast<size_t>(_currentTargetMapIndex)];
  // A random wave sometimes steps twice. With 3 layouts at index 1, a draw of 1 leads on to index
  // 0, while 0 or 2 leads to index 2. With 2 layouts a double step comes back to the same one.
  if (wave.isRandom && Engine::Random::Current().Range(0, static_cast<int>(layouts.size())) == _currentTargetMapIndex)
    AdvanceTargetMapIndex();
  AdvanceTargetMapIndex();
  return result;
}

void Map::AdvanceTargetMapIndex() {
  // Outside a wave the count is 0, so the index falls back to 0.
  const int count = currentWave >= 0 && currentWave < static_cast<int>(mapLevels.size())
                        ? static_cast<int>(mapLevels[static_cast<size_t>(currentWave)].targetPresetPrefabs.size())
                        : 0;
  ++_currentTargetMapIndex;
  if (_currentTargetMapIndex >= count) _currentTargetMapIndex = 0;
}

void Map::RemoveFromCurrentEnemies(EnemyBehaviour* enemy) {
  auto it = std::find_if(currentEnemies.begin(), currentEnemies.end(),
                         [enemy](const Engine::Ref<EnemyBehaviour>& e) { return e.Get() == enemy; });
  // Removes the list entry and does not destroy the enemy. The order of the others stays, so the
  // next in line becomes the front one that GameLoop strikes. An enemy not in the list changes
  // nothing.
  if (it != currentEnemies.end()) currentEnemies.erase(it);
}

int Map::GetTotalGoldGain(int goldBase) const {
  const MenuUpgrade* upgrades = game() ? game()->menuUpgrade() : nullptr;
  if (!upgrades) {
    Engine::Debug::LogError("Map: no upgrade list in the home menu; the gold bonus is skipped", this);
    return goldBase;
  }
  // The bonus is a flat sum per payout, not a share of the base: at 2 gold per level and level 3,
  // a base of 5 pays 11 and a base of 50 pays 56.
  return goldBase + addedGoldPerUpgradeLevel * upgrades->GetUpgradeLevel(UpgradeType::GoldEarningsUp);
}

}  // namespace InkDojo
