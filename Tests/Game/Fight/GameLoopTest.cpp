/*
 * Plays whole turns of the fight and checks which event falls in which frame. A test places a
 * stage with Play, draws with Stroke and then steps frames; the handlers connected in SetUp add
 * phase changes and hits to one list, numbered from the frame in which the stroke ended. At 10 ms
 * a frame, 120 in that list means 1.2 s. Order matters: the loop's start hook must have run before
 * Play, and Stroke must mark the end before it sends the input that ends it, as marking also
 * clears the list.
 */
#include "Fight/GameLoop.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Fight/EnemyBehaviour.h"
#include "Fight/EntityDamageable.h"
#include "Game/Fight/FightContent.h"
#include "Game/MiniGame/MiniGameTest.h"
#include "MiniGame/Player.h"
#include "Time/Time.h"

namespace {

using GameTesting::DotSpec;
using GameTesting::FightContent::EnemyTemplate;
using GameTesting::FightContent::Wave;
using InkDojo::GameLoopStates;
using States = InkDojo::GameStateMachine::States;
using testing::ElementsAre;

// The fight driven frame by frame (10 ms) with real strokes through real
// dots: what happens, and in which frame counted from the stroke's end.
class GameLoopTest : public GameTesting::MiniGameTest {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    StartMiniGame();
    loop->SetEnabled(true);
    Frames(1);  // its start hook subscribes
    four = std::make_shared<Engine::Prefab>(
        PresetJson(
            "Four",
            {{"AttackTarget", -300, 0}, {"AttackTarget", -100, 0}, {"AttackTarget", 100, 0}, {"AttackTarget", 300, 0}}),
        "Four.prefab.json");
    _phases = loop->onChangeState.Connect([this](GameLoopStates s) { Record(PhaseName(s)); });
    // The event is static and reports damage to any fighter, so the handler tells the player by
    // its object and takes the others for enemies.
    _hits = InkDojo::EntityDamageable::OnTakeDamage.Connect([this](InkDojo::EntityDamageable& d) {
      Record((d.gameObject() == player->gameObject() ? "player hit " : "enemy hit ") + d.gameObject()->name);
    });
  }

  static std::string PhaseName(GameLoopStates s) {
    switch (s) {
      case GameLoopStates::None: return "None";
      case GameLoopStates::MiniGame: return "MiniGame";
      case GameLoopStates::PlayerAttack: return "PlayerAttack";
      case GameLoopStates::EnemyAttack: return "EnemyAttack";
    }
    return "?";
  }
  // strokeEnd is 0 until the first stroke, so events before it carry the plain frame count.
  void Record(const std::string& what) {
    events.push_back(std::to_string(Engine::Time::frameCount() - strokeEnd) + " " + what);
  }

  // The stage: its waves hand out the four-dot layout; Playing starts it.
  InkDojo::Map* Play(std::vector<InkDojo::MapLevel> waves) {
    InkDojo::Map* map = GameTesting::FightContent::PlaceMap(*game, std::move(waves));
    machine->SetState(States::Playing);
    return map;
  }
  // Frames until the panel has opened and slid in.
  void UntilDrawing() {
    ASSERT_TRUE(FramesUntil([this] { return loop->currentState() == GameLoopStates::MiniGame; }));
    Frames(51);
  }
  // A stroke through the first `hits` dots, lifted (or ended by the last
  // dot); counting restarts at its end.
  void Stroke(int hits) {
    UntilDrawing();
    const Engine::Vector2 away{100, 300};
    Down(hits > 0 ? At(0) : away);
    // With four dots, hits = 4 marks the end before the move to the fourth; hits = 3 never gets
    // there, so it is marked and lifted below.
    for (int i = 1; i < hits; ++i) {
      if (i + 1 == static_cast<int>(panel->targets.size())) MarkStrokeEnd();  // the last dot ends it
      Move(At(static_cast<size_t>(i)));
    }
    // The last dot has already ended the stroke; marking again would clear what was recorded since
    // and shift frame 0.
    if (!player->isTouching) return;
    MarkStrokeEnd();
    Up(hits > 0 ? At(static_cast<size_t>(hits - 1)) : away);
  }
  // The next frame is frame 0 of the record.
  void MarkStrokeEnd() {
    strokeEnd = Engine::Time::frameCount() + 1;
    events.clear();
  }
  // Health far above what one stroke takes off, so the enemies survive and the hits can be read
  // from what is left.
  InkDojo::MapLevel Tough(int count) const {
    return Wave({EnemyTemplate({.name = "Tough", .maxHP = 1000, .attack = 5})}, count, count, {four});
  }

  std::shared_ptr<Engine::Prefab> four;
  std::vector<std::string> events;
  int64_t strokeEnd = 0;

 private:
  Engine::Connection _phases, _hits;
};

TEST(GameLoopRule, AFinishingStrokeTouchedEveryAttackDot) {
  struct Case {
    // Reaching the total is enough, so 5 of 4 finishes as well. 0 of 0 does not: a panel without
    // attack dots must not count as fully touched.
    int touched, total;
    bool finisher;
  } cases[] = {{4, 4, true}, {3, 4, false}, {0, 0, false}, {5, 4, true}, {0, 3, false}};
  for (const Case& c : cases)
    EXPECT_EQ(InkDojo::GameLoop::IsFinishingStroke(c.touched, c.total), c.finisher) << c.touched << "/" << c.total;
}

TEST_F(GameLoopTest, ThreeHitsOnTwoSurvivorsFollowTheTimeline) {
  InkDojo::Map* map = Play({Tough(2)});
  ASSERT_EQ(map->currentEnemies.size(), 2u);
  // Upper bounds are left out, so the first enemy strikes twice and the second once: three hits on
  // the player in all.
  map->currentEnemies[0]->minMaxAttackHits = {2, 3};
  map->currentEnemies[1]->minMaxAttackHits = {1, 2};
  Stroke(3);
  Frames(600);
  // Hits start at 1.0, 1.4, 1.8 s and land 0.2 s later; the enemies' phase
  // at 2.2 s; their hits start at 3.2, 3.6, 4.0 s; the panel at 5.4 s.
  EXPECT_THAT(events, ElementsAre("0 PlayerAttack", "120 enemy hit Tough", "160 enemy hit Tough", "200 enemy hit Tough",
                                  "220 EnemyAttack", "340 player hit Player", "380 player hit Player",
                                  "420 player hit Player", "540 MiniGame"));
  // Three hits of 10 take 1000 to 970, and three of 5 take the player from 100 to 85.
  EXPECT_EQ(map->currentEnemies[0]->damageable->currentHP(), 970) << "every ordinary hit went to the first enemy";
  EXPECT_EQ(player->damageable->currentHP(), 85);
  EXPECT_EQ(player->touchedAttackTargetCount, 0);
}

TEST_F(GameLoopTest, AFinisherOfFourEmptiesABarOfEveryEnemyAndTheNextWaveFollows) {
  InkDojo::Map* map = Play({Wave({EnemyTemplate({.name = "Grunt", .maxHP = 25})}, 3, 3, {four}), Tough(1)});
  Stroke(4);
  // At the ordinary 10 a hit, three hits would take 30 from 25, yet the enemies are held at 1
  // until the fourth.
  Frames(219);
  ASSERT_EQ(map->currentEnemies.size(), 3u);
  for (const auto& enemy : map->currentEnemies)
    EXPECT_EQ(enemy->damageable->currentHP(), 1) << "hits 1 to 3 strike every enemy without killing";
  Frames(41);  // the last hit has landed on every enemy by 2.6 s
  EXPECT_TRUE(map->currentEnemies.empty());
  EXPECT_EQ(map->currentWave, 0);
  // The turn's hits are over at frame 260 and the delay is 1 s: the wave is still 0 at frame 359
  // and becomes 1 at 360.
  Frames(99);
  EXPECT_EQ(map->currentWave, 0);
  Frames(1);
  EXPECT_EQ(map->currentWave, 1) << "the next wave after enemyRespawnDelay";
  EXPECT_EQ(loop->currentState(), GameLoopStates::PlayerAttack);
  Frames(100);
  EXPECT_EQ(loop->currentState(), GameLoopStates::MiniGame);
  EXPECT_EQ(menuGame->progressionGauge->value(), 1);
  int hits = 0;
  for (const std::string& e : events) hits += e.find("enemy hit Grunt") != std::string::npos;
  EXPECT_EQ(hits, 12) << "four hits on each of three enemies";
}

TEST_F(GameLoopTest, AStrokeWithoutHitsGoesStraightToTheEnemies) {
  InkDojo::Map* map = Play({Tough(1)});
  map->currentEnemies[0]->minMaxAttackHits = {1, 2};
  // With no hits to play, the enemies' phase comes at 1.0 s instead of 2.2 s. Their one hit lands
  // 1.2 s into that phase, just as in the full timeline.
  Stroke(0);
  Frames(400);
  EXPECT_THAT(events, ElementsAre("0 PlayerAttack", "100 EnemyAttack", "220 player hit Player", "340 MiniGame"));
}

TEST_F(GameLoopTest, AFighterDownAfterTheFirstEnemyIsStruckAgainAndTheStageIsLost) {
  InkDojo::Map* map = Play({Tough(2)});
  for (const auto& enemy : map->currentEnemies) enemy->minMaxAttackHits = {1, 2};
  // With 3 points left, the first hit of 5 already kills, at frame 220; the second enemy's hit at
  // 260 raises onDie again.
  player->damageable->SetCurrentHP(3);
  int deaths = 0;
  Engine::Connection died = player->damageable->onDie.Connect([&] { ++deaths; });
  Stroke(0);
  Frames(379);
  EXPECT_THAT(events,
              ElementsAre("0 PlayerAttack", "100 EnemyAttack", "220 player hit Player", "260 player hit Player"));
  EXPECT_EQ(deaths, 2) << "the second enemy still strikes";
  EXPECT_EQ(State(), States::Playing);
  // The loss waits for the turn to run out: frame 380 is 1.2 s after the last hit, the same gap
  // that otherwise comes before the panel opens.
  Frames(1);
  EXPECT_EQ(State(), States::Lose) << "after openMiniGameDelay";
  Frames(200);
  EXPECT_EQ(loop->currentState(), GameLoopStates::EnemyAttack);
}

TEST_F(GameLoopTest, BeatingTheLastWaveWinsAndThePanelStaysShut) {
  InkDojo::Map* map = Play({Wave({EnemyTemplate({.name = "Grunt", .maxHP = 15})}, 1, 1, {four})});
  // Two of four dots make an ordinary stroke. Its hits of 10 land at frames 120 and 160, taking 15
  // to 5 and then to nothing.
  Stroke(2);
  Frames(159);
  EXPECT_EQ(map->currentEnemies.size(), 1u) << "the last enemy survives all but the last hit";
  Frames(1);
  EXPECT_TRUE(map->currentEnemies.empty());
  Frames(119);
  EXPECT_EQ(State(), States::Playing);
  // Frame 280 is where a next wave would come; as there is none, the stage is won instead.
  Frames(1);
  EXPECT_EQ(State(), States::Win);
  Frames(30);
  EXPECT_EQ(menuGame->progressionGauge->value(), 1) << "the gauge still takes its step";
  Frames(200);
  EXPECT_EQ(loop->currentState(), GameLoopStates::PlayerAttack);
  EXPECT_FALSE(panel->isTimerOn());
}

TEST_F(GameLoopTest, LeavingMidTurnEndsItAndTheNextPlayStartsAfresh) {
  Engine::Ref<InkDojo::Map> first = Play({Tough(2)});
  Stroke(3);
  // Frame 230 is ten frames into the enemies' phase, before their first hit starts at 3.2 s.
  Frames(230);  // the enemies are about to strike
  machine->SetState(States::Home);
  Frames(1);
  EXPECT_FALSE(first) << "the stage was replaced";
  const size_t seen = events.size();

  // Played again at once: the old turn would have reached its end by 4.4 s
  // and opened the panel over the new stage's drawing phase.
  Engine::Ref<InkDojo::Map> second = Play({Tough(1)});
  EXPECT_EQ(second->currentWave, 0);
  EXPECT_EQ(loop->currentState(), GameLoopStates::None);
  UntilDrawing();
  ASSERT_FALSE(panel->targets.empty());
  Engine::Ref<InkDojo::TargetBase> dot = panel->targets.front();
  // Counted on from frame 230, this runs well past frame 440, so anything left of the old turn
  // would have shown itself.
  Frames(300);
  EXPECT_TRUE(dot) << "the layout of the new drawing phase stays";
  EXPECT_EQ(events.size(), seen + 2) << "only the new stage's None and MiniGame";
  EXPECT_EQ(second->currentEnemies.front()->damageable->currentHP(), 1000);
}

}  // namespace
