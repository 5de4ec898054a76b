/*
 * Checks how a stage hands out its content: waves and their enemies, dot layouts, gold and the
 * boss marker. PlaceMap builds the map, whose creation hook already sets the gauge and the marker;
 * SpawnNextEnemies then moves on to the next wave, and GetPresetTargets hands out layouts of the
 * wave reached. SetUp switches the loop off, so waves advance only when a test asks. A spawn
 * leaves earlier entries in currentEnemies, so a test that wants the count of a single later wave
 * clears the list first.
 */
#include "Fight/Map.h"

#include <set>

#include "App/Debug.h"
#include "Data/ADataManager.h"
#include "Game/Fight/FightTest.h"
#include "Progression/BUpgrade.h"
#include "Store/Prefs.h"

namespace {

using GameTesting::FightTest;
using InkDojo::EnemyBehaviour;
using States = InkDojo::GameStateMachine::States;

class MapTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    StartGame();
    loop->SetEnabled(false);  // waves are spawned here by hand
    Frames(1);
  }
  std::shared_ptr<Engine::Prefab> grunt = EnemyTemplate({});
};

TEST_F(MapTest, CreationSetsTheGaugeAndTheBossMarkerFromTheLastWave) {
  auto boss = EnemyTemplate({.name = "Boss", .boss = true});
  // Three waves give a gauge of 3. A boss in the first wave, or in second place in the last, does
  // not bring up the marker.
  PlaceMap({Wave({boss}, 1, 1), Wave({grunt}, 1, 1), Wave({grunt, boss}, 1, 1)});
  EXPECT_EQ(menuGame->progressionGauge->maxValue(), 3);
  EXPECT_EQ(menuGame->separators.size(), 3u);
  EXPECT_FALSE(menuGame->iBoss->gameObject()->activeSelf()) << "only the last wave's first template counts";
  InkDojo::Map* map = PlaceMap({Wave({grunt}, 1, 1), Wave({boss, grunt}, 1, 1)});
  EXPECT_TRUE(menuGame->iBoss->gameObject()->activeSelf());
  // -1 means that no wave has been spawned yet; the first SpawnNextEnemies makes it 0.
  EXPECT_EQ(map->currentWave, -1);
  EXPECT_TRUE(map->currentEnemies.empty()) << "the check wakes no clone";
  // The start and the three end positions, and nothing else.
  EXPECT_EQ(map->transform()->childCount(), 4);
}

TEST_F(MapTest, TheBossCheckIsAnsweredOncePerLoadedTemplate) {
  auto boss = EnemyTemplate({.name = "Boss", .boss = true});
  PlaceMap({Wave({grunt}, 1, 1), Wave({boss}, 1, 1)});
  // The answer is an optional, so a template not looked at yet differs from one known to be no
  // boss.
  EXPECT_EQ(resources->KnownBoss(boss), std::optional<bool>(true));
  PlaceMap({Wave({grunt}, 1, 1)});
  EXPECT_EQ(resources->KnownBoss(grunt), std::optional<bool>(false));
  EXPECT_FALSE(menuGame->iBoss->gameObject()->activeSelf());
  PlaceMap({Wave({boss}, 1, 1)});
  EXPECT_TRUE(menuGame->iBoss->gameObject()->activeSelf()) << "from the kept answer";

  // A template freed is forgotten, even when the next one takes its memory.
  std::shared_ptr<Engine::Prefab> freed(new Engine::Prefab());
  resources->RememberBoss(freed, true);
  const Engine::Prefab* where = freed.get();
  // Plain new gives the prefab a block of its own, released here even if weak pointers remain, so
  // the next allocation may get the same address. make_shared would hold the joint block for as
  // long as a weak pointer lasts.
  freed.reset();
  std::shared_ptr<Engine::Prefab> next(new Engine::Prefab());
  EXPECT_EQ(resources->KnownBoss(next), std::nullopt) << (next.get() == where ? "same address" : "");
}

TEST_F(MapTest, WavesAdvanceAndTheCallAfterTheLastWinsTheStage) {
  InkDojo::Map* map = PlaceMap({Wave({grunt}, 1, 1), Wave({grunt}, 2, 2), Wave({grunt}, 1, 1)});
  machine->SetState(States::Playing, false);
  std::vector<size_t> counts;
  for (int i = 0; i < 3; ++i) {
    map->currentEnemies.clear();
    map->SpawnNextEnemies();
    counts.push_back(map->currentEnemies.size());
    EXPECT_EQ(State(), States::Playing);
  }
  EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 1}));
  map->currentEnemies.clear();
  // The fourth call finds no wave left: currentWave becomes 3, the number of waves, and the stage
  // is won.
  map->SpawnNextEnemies();
  EXPECT_EQ(map->currentWave, 3);
  EXPECT_TRUE(map->currentEnemies.empty());
  EXPECT_EQ(State(), States::Win);
}

TEST_F(MapTest, EnemyCountsExcludeTheUpperBound) {
  std::set<size_t> seen;
  // If 1 and 2 are equally likely, 40 draws hardly ever miss one of them, and a 3 would show up as
  // an extra entry.
  for (int i = 0; i < 40; ++i) {
    InkDojo::Map* map = PlaceMap({Wave({grunt}, 1, 3)});
    map->SpawnNextEnemies();
    seen.insert(map->currentEnemies.size());
  }
  EXPECT_EQ(seen, (std::set<size_t>{1, 2}));
}

TEST_F(MapTest, ThreeEnemiesStartOffsetLandInOrderAndSortInFrontBehind) {
  InkDojo::Map* map = PlaceMap({Wave({grunt}, 3, 3)});
  map->SpawnNextEnemies();
  ASSERT_EQ(map->currentEnemies.size(), 3u);
  // Starting offsets mirror those of the end positions: the second enemy starts at -0.5 and lands
  // at 0.5, the third the other way round.
  const float startY[] = {0, -0.5f, 0.5f};
  const int orders[] = {0, 1, -1};
  for (int i = 0; i < 3; ++i) {
    EnemyBehaviour* enemy = map->currentEnemies[static_cast<size_t>(i)].Get();
    EXPECT_EQ(enemy->transform()->position(), (Engine::Vector3{5, startY[i], 0})) << i;
    EXPECT_EQ(enemy->GetComponent<Engine::SortingGroup>()->sortingOrder, orders[i]) << i;
    EXPECT_EQ(enemy->transform()->parent(), map->transform());
  }
  // A search straight under the map finds the shadow only because it was taken out of its enemy,
  // where the template had put it.
  Engine::Transform* shadow = map->transform()->Find("Shadow");
  ASSERT_TRUE(shadow) << "the shadow stays on the ground under the map";
  EXPECT_EQ(shadow->position(), (Engine::Vector3{5, 0, 0}));
  // The way in takes 50 frames; one frame earlier the second enemy has not arrived.
  Frames(49);
  EXPECT_NE(map->currentEnemies[1]->transform()->position(), map->enemyEndPositions[1]->position());
  Frames(1);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(map->currentEnemies[static_cast<size_t>(i)]->transform()->position(),
              map->enemyEndPositions[static_cast<size_t>(i)]->position());
}

TEST_F(MapTest, LayoutsComeInListOrderAndStartAgainEachWave) {
  auto a = Layout("A"), b = Layout("B"), c = Layout("C");
  InkDojo::Map* map = PlaceMap({Wave({grunt}, 1, 1, {a, b, c}), Wave({grunt}, 1, 1, {a, b, c})});
  map->SpawnNextEnemies();
  std::vector<std::string> order;
  // The fourth request wraps round to A. The spawn that follows starts the list again; going on
  // from the old position would have given B.
  for (int i = 0; i < 4; ++i) order.push_back(map->GetPresetTargets()->root["name"]);
  map->SpawnNextEnemies();
  order.push_back(map->GetPresetTargets()->root["name"]);
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "A", "A"}));
}

TEST_F(MapTest, RandomLayoutsStartAnywhereAndASingleOneIsAlwaysHandedOut) {
  auto a = Layout("A"), b = Layout("B"), c = Layout("C");
  std::set<std::string> firsts;
  // If the three layouts are equally likely, 30 stages leave one of them out in fewer than 1 of
  // 10,000 runs.
  for (int i = 0; i < 30; ++i) {
    InkDojo::Map* map = PlaceMap({Wave({grunt}, 1, 1, {a, b, c}, true)});
    map->SpawnNextEnemies();
    firsts.insert(map->GetPresetTargets()->root["name"].get<std::string>());
  }
  EXPECT_EQ(firsts, (std::set<std::string>{"A", "B", "C"}));
  InkDojo::Map* single = PlaceMap({Wave({grunt}, 1, 1, {a}, true)});
  single->SpawnNextEnemies();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(single->GetPresetTargets(), a);
}

TEST_F(MapTest, GoldGainAddsTheGoldEarningsUpBonus) {
  InkDojo::Map* map = PlaceMap({Wave({grunt}, 1, 1)});
  const std::string key = InkDojo::BUpgrade::LevelKey(InkDojo::UpgradeType::GoldEarningsUp);
  EXPECT_EQ(key, "UPG_LEVEL_GoldEarningsUp");
  EXPECT_EQ(map->GetTotalGoldGain(5), 5);
  Trelvo::Corvane::ADataManager::SetInt(key, 4);
  // Level 4 at 2 gold a level adds 8 to the base of 5, which makes 13.
  map->addedGoldPerUpgradeLevel = 2;
  EXPECT_EQ(map->GetTotalGoldGain(5), 13);
  // The stored key carries a 1 at its end. The fallback of -1 keeps a missing key from passing for
  // a level.
  EXPECT_EQ(Engine::Prefs::GetInt("UPG_LEVEL_GoldEarningsUp1", -1), 4);
  // Takes out the entry for GoldEarningsUp. The level of -1 is not raised to 0 in the sum, so the
  // gain falls below the base: 5 - 2 = 3.
  upgrades->bUpgrades.erase(upgrades->bUpgrades.begin() + 2);
  EXPECT_EQ(upgrades->GetUpgradeLevel(InkDojo::UpgradeType::GoldEarningsUp), -1);
  EXPECT_EQ(map->GetTotalGoldGain(5), 3) << "a type without a button reads as level -1";
}

TEST_F(MapTest, RemovingAnEnemyNotInTheWaveChangesNothing) {
  InkDojo::Map* map = PlaceMap({Wave({grunt}, 2, 2)});
  map->SpawnNextEnemies();
  EnemyBehaviour* first = map->currentEnemies[0].Get();
  map->RemoveFromCurrentEnemies(first);
  // The enemy is already off the list here, and the next call passes null; neither may take out
  // the one that is left.
  map->RemoveFromCurrentEnemies(first);
  map->RemoveFromCurrentEnemies(nullptr);
  EXPECT_EQ(map->currentEnemies.size(), 1u);
}

TEST_F(MapTest, ContentErrorsAreNamedAndTheRestGoesOn) {
  Engine::Debug::ClearCaptured();
  InkDojo::Map* map = PlaceMap({Wave({grunt}, 3, 3, {}), Wave({}, 1, 1)}, 2);
  map->SpawnNextEnemies();
  EXPECT_EQ(map->currentEnemies.size(), 2u);
  EXPECT_TRUE(Engine::Debug::HasLogged(Engine::LogLevel::Error,
                                       "Map: 'TestMap': wave 0 draws 3 enemies for 2 end positions; the rest are not "
                                       "spawned"));
  EXPECT_EQ(map->GetPresetTargets(), nullptr);
  EXPECT_TRUE(
      Engine::Debug::HasLogged(Engine::LogLevel::Error, "Map: 'TestMap': wave 0 has no dot layouts; no drawing phase"));
  map->SpawnNextEnemies();
  // These are still the two enemies of wave 0, since wave 1 had no template to spawn from.
  EXPECT_TRUE(map->currentEnemies.size() == 2u);
  EXPECT_TRUE(Engine::Debug::HasLogged(Engine::LogLevel::Error,
                                       "Map: 'TestMap': wave 1 has no enemy templates; no enemy spawned"));
}

}  // namespace
