#pragma once

#include <memory>
#include <vector>

#include "Core/Prefab.h"
#include "Core/Ref.h"
#include "Core/Transform.h"
#include "Fight/MapLevel.h"
#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

class EnemyBehaviour;

// A stage: the root component of a stage template, cloned for every attempt
// and destroyed at the next one. It owns the enemies of the wave in progress
// (they are its children), hands the drawing panel its dot layouts and sums
// the gold paid in the stage.
class Map : public TrelvoBehaviour {
 public:
  static constexpr float SECOND_ENEMY_OFFSET = -0.5f;
  static constexpr float LATER_ENEMY_OFFSET = 0.5f;

  float addedMaxHPMultiplierPerWave = 0.2f;
  int addedGoldPerUpgradeLevel = 1;
  // Gold credited during this stage.
  int goldGainResults = 0;
  Engine::Ref<Engine::Transform> enemyStartPosition;
  // Where the first, second, third ... enemy of a wave lands.
  std::vector<Engine::Ref<Engine::Transform>> enemyEndPositions;
  // The living enemies of the wave, in spawn order.
  std::vector<Engine::Ref<EnemyBehaviour>> currentEnemies;
  // The wave in progress; -1 before the first.
  int currentWave = -1;
  std::vector<MapLevel> mapLevels;

  // Extra life bars of a boss: the stage level divided by 3, rounded down.
  int addedHPBar() const;

  // The next wave's enemies, or the stage won after the last wave.
  void SpawnNextEnemies();
  // The dot layout of the next drawing phase; empty when the wave has none.
  std::shared_ptr<Engine::Prefab> GetPresetTargets();
  void RemoveFromCurrentEnemies(EnemyBehaviour* enemy);
  // The gold one drop credits: the base and the GoldEarningsUp bonus.
  int GetTotalGoldGain(int goldBase) const;

  // Whether an enemy template is a boss, read without waking a clone.
  static bool IsBossTemplate(const std::shared_ptr<Engine::Prefab>& enemy);

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;

 private:
  void AdvanceTargetMapIndex();
  void Spawn(const MapLevel& wave, int i);

  int _currentTargetMapIndex = 0;
};

}  // namespace InkDojo
