/*
 * Spawns enemies through a real map at a chosen stage and wave, then checks their scaled
 * statistics and what their deaths set off. The scaling formulas are first tested as plain static
 * functions, then on spawned enemies. The death tests strike with far more damage than the enemy
 * has and step frames, because the gold reaches the wallet only after the coins have flown, while
 * the dojo level is stored at once.
 */
#include "Fight/EnemyBehaviour.h"

#include <gmock/gmock.h>

#include <fstream>

#include "App/Trace.h"

#include "Data/ADataManager.h"
#include "Fight/EntityDamageable.h"
#include "Fight/EntityDamager.h"
#include "Game/Fight/FightTest.h"
#include "Progression/BUpgrade.h"
#include "Progression/DojoManager.h"

namespace {

using GameTesting::FightTest;
using InkDojo::EnemyBehaviour;

class EnemyBehaviourTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    StartGame();
    Frames(1);
  }
  // The first enemy of wave `wave` (0-based) at the given stage level.
  EnemyBehaviour* SpawnAt(int level, int wave, const EnemyStats& stats) {
    // The level has to be stored before the spawn, since an enemy takes its scaling when it is
    // created.
    data->SetLevel(level);
    // Wave numbers start at 0, so reaching wave 2 takes three waves. They are identical and hold
    // one enemy each, which makes the last entry of currentEnemies the one wanted.
    std::vector<InkDojo::MapLevel> waves(static_cast<size_t>(wave) + 1, Wave({EnemyTemplate(stats)}, 1, 1));
    InkDojo::Map* map = PlaceMap(std::move(waves));
    for (int i = 0; i <= wave; ++i) map->SpawnNextEnemies();
    return map->currentEnemies.back().Get();
  }
};

TEST(EnemyScaling, HitPointsGrowWithWaveInFloatsAndWithStageInIntegers) {
  // The wave part is 0.2 x M x wave and the stage part (level - 1) x (M + 2), rounded once at the
  // end. For M 20, level 3, wave 1: 4 + 2 x 22 = 48.
  struct Case {
    int m, level, wave, expected;
  } cases[] = {{20, 1, 0, 0}, {20, 1, 2, 8}, {20, 3, 1, 48}, {15, 1, 1, 3}, {25, 1, 1, 5}, {13, 2, 3, 23}};
  // 13: 0.2 x 13 x 3 = 7.8 (a float just under), + 1 x 15 = 22.8 -> 23.
  for (const Case& c : cases)
    EXPECT_EQ(EnemyBehaviour::MaxHPBonus(c.m, c.level, c.wave, 0.2f, 2), c.expected)
        << "M " << c.m << " level " << c.level << " wave " << c.wave;
  EXPECT_EQ(EnemyBehaviour::MaxHPBonus(10, 1, 1, 0.25f, 2), 2) << "2.5 rounds to the even 2";
  EXPECT_EQ(EnemyBehaviour::MaxHPBonus(14, 1, 1, 0.25f, 2), 4) << "3.5 rounds to the even 4";
  EXPECT_EQ(EnemyBehaviour::AttackBonus(1, 1), 0);
  // Grows with the stages already passed: (5 - 1) x 3 = 12, and nothing on the first stage.
  EXPECT_EQ(EnemyBehaviour::AttackBonus(5, 3), 12);
}

TEST_F(EnemyBehaviourTest, ScalingAtCreationUsesTheLevelAndTheAdvancedWave) {
  // The template's 20 hit points and 10 attack are the base. Level 3, wave 1 adds 48 and 2, giving
  // 68 and 12; the wave raises the hit points but not the attack.
  struct Case {
    int level, wave, maxHP, attack;
  } cases[] = {{1, 0, 20, 10}, {1, 2, 28, 10}, {3, 1, 68, 12}};
  for (const Case& c : cases) {
    EnemyBehaviour* enemy = SpawnAt(c.level, c.wave, {});
    EXPECT_EQ(enemy->damageable->maxHP(), c.maxHP) << "level " << c.level << " wave " << c.wave;
    EXPECT_EQ(enemy->damageable->currentHP(), c.maxHP);
    EXPECT_EQ(enemy->damager->attack(), c.attack);
  }
}

TEST_F(EnemyBehaviourTest, ABossGetsAnExtraBarEveryThirdStage) {
  // The extra bars are level / 3 in whole numbers on top of the 2 given: level 5 adds 1 and level
  // 7 adds 2.
  struct Case {
    int level, lives;
  } cases[] = {{1, 2}, {2, 2}, {3, 3}, {5, 3}, {7, 4}};
  for (const Case& c : cases) {
    EnemyBehaviour* boss = SpawnAt(c.level, 0, {.lives = 2, .boss = true});
    EXPECT_EQ(boss->damageable->lifeCount, c.lives) << "level " << c.level;
    EXPECT_EQ(boss->damageable->currentLifeLeft, c.lives);
  }
  EXPECT_EQ(SpawnAt(7, 0, {.lives = 2})->damageable->lifeCount, 2) << "only bosses";
}

TEST_F(EnemyBehaviourTest, ADeadEnemyPaysItsCoinsOnceWithTheGoldBonus) {
  Trelvo::Corvane::ADataManager::SetInt(InkDojo::BUpgrade::LevelKey(InkDojo::UpgradeType::GoldEarningsUp), 3);
  EnemyBehaviour* enemy = SpawnAt(1, 0, {.gold = 5});
  Frames(1);  // its start hook attaches the reward
  const int before = wallet->GetCurrency(InkDojo::CurrencyType::Gold);
  enemy->damageable->TakeDamage(1000);
  // 0.3 s after the death the coins are in the air and the wallet is untouched; the full sum is
  // there by 0.6 s. The number of coins follows the enemy's own 5 gold, not the 8 paid.
  Frames(30);
  EXPECT_EQ(coins->childCount(), 5) << "five coins fly";
  EXPECT_EQ(wallet->GetCurrency(InkDojo::CurrencyType::Gold), before);
  Frames(30);
  EXPECT_EQ(wallet->GetCurrency(InkDojo::CurrencyType::Gold), before + 8) << "5 and 3 x 1 of bonus";
  EXPECT_EQ(game->map->goldGainResults, 8);
  // A further wait shows that no later coin pays again.
  Frames(30);
  EXPECT_EQ(wallet->GetCurrency(InkDojo::CurrencyType::Gold), before + 8);
}

TEST_F(EnemyBehaviourTest, ABossDropsAChestThatPaysAfterItsHopsAndRaisesTheDojo) {
  auto* dojo = Add<InkDojo::DojoManager>(Engine::GameObject::Create("Dojo"));
  EnemyBehaviour* boss = SpawnAt(1, 0, {.boss = true, .gold = 4});
  Frames(1);
  // The fallback of -1 comes back, so no dojo level has been stored before the boss falls.
  EXPECT_EQ(StoredInt("DOJO_", -1), -1);
  EXPECT_FALSE(dojo->hasLevelUp);
  const int before = wallet->GetCurrency(InkDojo::CurrencyType::Gold);
  const int children = game->map->transform()->childCount();
  boss->damageable->TakeDamage(1000);
  EXPECT_EQ(StoredInt("DOJO_"), 2);
  EXPECT_TRUE(dojo->hasLevelUp) << "the next home screen celebrates it";
  EXPECT_EQ(game->map->transform()->childCount(), children + 1) << "the chest, under the map";
  // At 10 ms a frame this stops at 0.95 s, just before the last hop ends, so no coin may exist
  // yet.
  Frames(95);  // the chest hops for 1 s
  EXPECT_EQ(coins->childCount(), 0);
  Frames(30);  // then shrinks away as the coins fly
  EXPECT_EQ(coins->childCount(), 4);
  EXPECT_EQ(game->map->transform()->childCount(), children);
  Frames(60);
  EXPECT_EQ(wallet->GetCurrency(InkDojo::CurrencyType::Gold), before + 4);
  boss->damageable->TakeDamage(1000);
  EXPECT_EQ(StoredInt("DOJO_"), 3) << "struck again at 0, it dies again";
  // Destruction needs a frame to take effect; only then does the next death run without a dojo
  // manager.
  Engine::Object::Destroy(dojo->gameObject());
  Frames(1);
  boss->damageable->TakeDamage(1000);
  EXPECT_EQ(StoredInt("DOJO_"), 4) << "without a dojo manager the level still rises";
}

TEST_F(EnemyBehaviourTest, DeathsAreTracedWithWhetherABossFellAndTheNewDojoLevel) {
  const std::string path = dataDir + "/trace.jsonl";
  ASSERT_TRUE(Engine::Trace::Open(path));
  EnemyBehaviour* grunt = SpawnAt(1, 0, {});
  Frames(1);
  // Taken while the enemy is alive, for comparison with the path its death record carries.
  const std::string gruntPath = grunt->gameObject()->Path();
  grunt->damageable->TakeDamage(1000);
  EnemyBehaviour* boss = SpawnAt(1, 0, {.boss = true});
  Frames(1);
  const std::string bossPath = boss->gameObject()->Path();
  boss->damageable->TakeDamage(1000);
  // The file must be closed before it is read back, so that the records are all written out.
  Engine::Trace::Close();
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json j = nlohmann::json::parse(line);
    if (j["kind"] != "death" && j["kind"] != "dojo") continue;
    // Frame and time depend on how long the run took to get here, so they are dropped and the rest
    // is compared exactly. For a boss the death record comes before the dojo record.
    j.erase("frame");
    j.erase("time");
    lines.push_back(j);
  }
  EXPECT_THAT(lines, testing::ElementsAre(nlohmann::json{{"kind", "death"}, {"target", gruntPath}, {"boss", false}},
                                          nlohmann::json{{"kind", "death"}, {"target", bossPath}, {"boss", true}},
                                          nlohmann::json{{"kind", "dojo"}, {"level", 2}}));
}

}  // namespace
