// The shipped stages and enemies, read as the game reads them: every limit
// the fight relies on holds, the cycle grows harder, and bosses come often.
#include <algorithm>
#include <string>
#include <vector>

#include "App/Debug.h"
#include "Core/Instantiator.h"
#include "Fight/EnemyBehaviour.h"
#include "Fight/EntityDamageable.h"
#include "Fight/EntityDamager.h"
#include "Fight/LootBox.h"
#include "Fight/Map.h"
#include "Frame/MapCount.h"
#include "Game/GameTest.h"
#include "Render/SortingGroup.h"

namespace {

class StageTemplatesTest : public GameTesting::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartRun();
    holder = Engine::GameObject::Create("Holder");
    holder->SetActive(false);  // read the templates without waking them
  }
  template <class T>
  T* Read(const std::shared_ptr<Engine::Prefab>& prefab) {
    Engine::GameObject* clone = prefab ? Engine::Instantiate(prefab, holder->transform()) : nullptr;
    return clone ? clone->GetComponent<T>() : nullptr;
  }
  Engine::GameObject* holder = nullptr;
};

TEST_F(StageTemplatesTest, EveryStageRespectsTheLimitsOfTheFight) {
  auto count = Engine::Resources::Load<InkDojo::MapCount>("Data/MapCount");
  ASSERT_TRUE(count);
  Engine::Debug::ClearCaptured();
  std::vector<bool> boss;
  // Expected enemy hit points of a stage at level 1: the mean count of each
  // wave times its templates' mean health (all bars), grown per wave.
  std::vector<double> load;
  for (int i = 0; i < count->numberMaps; ++i) {
    SCOPED_TRACE("Maps/Map" + std::to_string(i));
    const InkDojo::Map* map =
        Read<InkDojo::Map>(Engine::Resources::Load<Engine::Prefab>("Maps/Map" + std::to_string(i)));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->gameObject()->name, "Map" + std::to_string(i));
    EXPECT_GE(map->mapLevels.size(), 3u);
    EXPECT_LE(map->mapLevels.size(), 5u);
    ASSERT_TRUE(map->enemyStartPosition);
    double expected = 0;
    for (size_t w = 0; w < map->mapLevels.size(); ++w) {
      const InkDojo::MapLevel& wave = map->mapLevels[w];
      SCOPED_TRACE("wave " + std::to_string(w));
      EXPECT_FALSE(wave.targetPresetPrefabs.empty());
      for (const auto& layout : wave.targetPresetPrefabs) EXPECT_TRUE(layout);
      ASSERT_FALSE(wave.enemyPrefabs.empty());
      EXPECT_GE(wave.enemyCount.x, 1);
      EXPECT_LE(wave.enemyCount.x, wave.enemyCount.y);
      const int most = wave.enemyCount.x == wave.enemyCount.y ? wave.enemyCount.x : wave.enemyCount.y - 1;
      EXPECT_LE(most, static_cast<int>(map->enemyEndPositions.size()));
      for (const auto& e : map->enemyEndPositions) EXPECT_TRUE(e);
      const double mean = wave.enemyCount.x == wave.enemyCount.y ? wave.enemyCount.x
                                                                 : (wave.enemyCount.x + wave.enemyCount.y - 1) / 2.0;
      double health = 0;
      for (const auto& enemyTemplate : wave.enemyPrefabs) {
        const InkDojo::EnemyBehaviour* enemy = Read<InkDojo::EnemyBehaviour>(enemyTemplate);
        ASSERT_TRUE(enemy);
        const Engine::GameObject* go = enemy->gameObject();
        EXPECT_TRUE(go->GetComponent<InkDojo::EntityDamageable>());
        EXPECT_TRUE(go->GetComponent<InkDojo::EntityDamager>());
        EXPECT_TRUE(go->GetComponent<Engine::SortingGroup>());
        const InkDojo::LootBox* loot = go->GetComponent<InkDojo::LootBox>();
        ASSERT_TRUE(loot);
        if (enemy->isBoss) {
          EXPECT_TRUE(loot->hasChest());
        }
        EXPECT_GE(enemy->minMaxAttackHits.x, 0);
        EXPECT_LE(enemy->minMaxAttackHits.x, enemy->minMaxAttackHits.y);
        const auto* damageable = go->GetComponent<InkDojo::EntityDamageable>();
        if (damageable) health += damageable->maxHP() * damageable->lifeCount;
      }
      expected += mean * health / static_cast<double>(wave.enemyPrefabs.size()) *
                  (1 + map->addedMaxHPMultiplierPerWave * static_cast<double>(w));
    }
    boss.push_back(Read<InkDojo::EnemyBehaviour>(map->mapLevels.back().enemyPrefabs.front())->isBoss);
    load.push_back(expected);
  }
  EXPECT_TRUE(Engine::Debug::Captured().empty() ||
              std::none_of(Engine::Debug::Captured().begin(), Engine::Debug::Captured().end(),
                           [](const Engine::LogEntry& e) { return e.level == Engine::LogLevel::Error; }));

  // The order stages are played in: once from the first, then the cycle.
  std::vector<int> order;
  for (int i = 0; i < count->numberMaps; ++i) order.push_back(i);
  for (int round = 0; round < 3; ++round)
    for (int i = 3; i < count->numberMaps; ++i) order.push_back(i);
  int sinceBoss = 0;
  for (int stage : order) {
    sinceBoss = boss[static_cast<size_t>(stage)] ? 0 : sinceBoss + 1;
    EXPECT_LE(sinceBoss, 2) << "no boss for three stages up to Map" << stage;
  }
  // Ordinary stages grow from one to the next. A stage with a boss is not
  // measured by its enemies' health: its bars are light and it costs what its
  // strikes and its guards' take (tools/balance measures that).
  double before = 0;
  for (size_t i = 0; i < load.size(); ++i) {
    if (boss[i]) continue;
    EXPECT_GE(load[i], before) << "Map" << i << " is easier than the ordinary stage before";
    before = load[i];
  }
}

}  // namespace
