/*
 * Draws strokes over laid-out dots and checks when a stroke starts and ends, which dots it hits
 * and what it paints. The fixture listens to the player's two mouse signals, counting starts and
 * ends and storing the hit count at each end. Pointer position is tested once a frame, so outcomes
 * depend on which events share a frame and how many frames pass between them. The final test
 * checks RemoveRange on plain vectors and needs no running game.
 */
#include <gmock/gmock.h>

#include "Frame/TrelvoCollectionExtensions.h"
#include "Game/MiniGame/MiniGameTest.h"
#include "MiniGame/Player.h"

namespace {

using GameTesting::DotSpec;

class PlayerTest : public GameTesting::MiniGameTest {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    StartMiniGame();
    // The count is read inside the signal, so hitsAtEnd holds what a listener sees at the moment
    // the stroke ends, not what is left after the frame.
    _ends = player->onMouseUp.Connect([this] {
      ++strokeEnds;
      hitsAtEnd.push_back(player->touchedAttackTargetCount);
    });
    _starts = player->onMouseDown.Connect([this] { ++strokeStarts; });
  }
  // Centres are 200 apart and radii are 40, so a finger on one dot never touches its neighbour and
  // each move adds at most one hit.
  static Engine::Json FourInARow() {
    return PresetJson(
        "Row",
        {{"AttackTarget", -300, 0}, {"AttackTarget", -100, 0}, {"AttackTarget", 100, 0}, {"AttackTarget", 300, 0}});
  }
  size_t Dabs() const { return Painter()->brushInstances().size(); }

  int strokeStarts = 0, strokeEnds = 0;
  std::vector<int> hitsAtEnd;
  // Screen pixels, not an offset from the panel. The nearest dot of the row lies at (240, 1170),
  // far beyond its radius.
  static constexpr Engine::Vector2 AWAY{100, 300};

 private:
  Engine::Connection _ends, _starts;
};

TEST_F(PlayerTest, AStrokeThroughThreeOfFourDotsGivesThreeHitsAndGoesOn) {
  OpenPanel(FourInARow());
  Down(At(0));
  Move(At(1));
  Move(At(2));
  EXPECT_EQ(player->touchedAttackTargetCount, 3);
  // A second of holding still with one dot left: neither the pause nor the three hits may end the
  // stroke.
  Frames(100);
  EXPECT_TRUE(player->isTouching);
  EXPECT_EQ(strokeEnds, 0);
  Up(At(2));
  EXPECT_EQ(strokeEnds, 1);
  EXPECT_THAT(hitsAtEnd, testing::ElementsAre(3));
  EXPECT_EQ(player->touchedAttackTargetCount, 3) << "the fight loop clears it, not the stroke's end";
}

TEST_F(PlayerTest, TheLastAttackDotEndsTheStrokeAtOnceWithAGreenFlash) {
  OpenPanel(FourInARow());
  const Engine::Vector3 rest = panel->transform()->position();
  Down(At(0));
  Move(At(1));
  Move(At(2));
  Move(At(3));
  EXPECT_EQ(strokeEnds, 1) << "while the finger is still down";
  EXPECT_FALSE(player->isTouching);
  EXPECT_THAT(hitsAtEnd, testing::ElementsAre(4));
  EXPECT_FLOAT_EQ(Filter()->color.g, 0.75f);
  EXPECT_FLOAT_EQ(Filter()->color.r, 0);
  // Compared in each frame, since a shake could be back at its resting place by the end.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    EXPECT_EQ(panel->transform()->position(), rest) << "no shake";
  }
  EXPECT_GT(Filter()->color.a, 0.2f);
  Up(At(3));
  EXPECT_EQ(strokeEnds, 1) << "the lift after the finisher ends nothing";
}

TEST_F(PlayerTest, AnObstacleThenTheLastDotInOnePassEndTheStrokeOnce) {
  // Both under the finger; the obstacle comes first in the list.
  OpenPanel(PresetJson("Trap", {{"ObstacleTarget", 0, 0}, {"AttackTarget", 10, 0}}));
  // The finger is 5 pixels from both centres, so one hit test finds both dots. The obstacle ends
  // the stroke and the attack dot is the last one, which gives two reasons to end within a single
  // pass.
  Down({CX + 5, CY});
  EXPECT_EQ(strokeEnds, 1) << "one stroke, one attack phase";
  EXPECT_EQ(player->touchedAttackTargetCount, 1) << "a hit later in the same pass still counts";
  EXPECT_TRUE(player->blockTouch);
}

TEST_F(PlayerTest, AMultiTouchDotHeldGivesOneHit) {
  // The second dot keeps the stroke alive: three touches are needed in total, so the two hits made
  // here do not finish it.
  OpenPanel(PresetJson("Multi", {{"AttackTarget", 0, 0, 40, 2}, {"AttackTarget", 300, 0}}));
  Down(At(0));
  EXPECT_EQ(player->touchedAttackTargetCount, 1);
  ASSERT_EQ(player->touchedTargets.size(), 1u);
  // 30 pixels is inside the radius of 40, and the 41 used further down is just outside it.
  Move(At(0) + Engine::Vector2{30, 0}, 20);
  EXPECT_EQ(player->touchedAttackTargetCount, 1) << "held within the radius";
  EXPECT_TRUE(Dot(0)->isTouched);
  Move(At(0) + Engine::Vector2{41, 0});
  EXPECT_TRUE(player->touchedTargets.empty()) << "released once the finger has left";
  EXPECT_FALSE(Dot(0)->isTouched);
  // Only leaving and coming back earns the second hit.
  Move(At(0));
  EXPECT_EQ(player->touchedAttackTargetCount, 2);
}

TEST_F(PlayerTest, DownAndUpInOneFrameStartAndEndAStrokeWithoutAHitTest) {
  OpenPanel(FourInARow());
  // Queued directly, because Down would run a frame between the two events.
  engine->input().QueueDown(At(0));
  engine->input().QueueUp(At(0));
  Frames(1);
  EXPECT_EQ(strokeStarts, 1);
  EXPECT_EQ(strokeEnds, 1);
  EXPECT_THAT(hitsAtEnd, testing::ElementsAre(0));
  EXPECT_FALSE(Dot(0)->isTouched);
  EXPECT_EQ(Dabs(), 1u) << "one dab painted";
}

TEST_F(PlayerTest, WhileBlockedNothingStartsAndALiftIsNotSeen) {
  OpenPanel(FourInARow());
  player->blockTouch = true;
  Down(AWAY);
  EXPECT_EQ(strokeStarts, 0);
  Up(AWAY);

  player->blockTouch = false;
  Down(At(0));
  ASSERT_EQ(player->touchedAttackTargetCount, 1);
  player->blockTouch = true;  // as a tutorial popup does
  Move(At(1));
  EXPECT_EQ(player->touchedAttackTargetCount, 1) << "frozen: no hit test";
  Up(At(1));
  EXPECT_TRUE(player->isTouching) << "a lift while frozen does not end the stroke";
  // Five seconds at 0.01 s a frame, enough for the panel's countdown to run out.
  Frames(500);
  EXPECT_EQ(strokeEnds, 1) << "the countdown ended it";
  EXPECT_FALSE(player->isTouching);
}

TEST_F(PlayerTest, AFastSwipeJumpsOverADotBetweenFrames) {
  OpenPanel(FourInARow());
  // Both positions are 100 pixels from the centre, outside the radius of 40. The path between them
  // crosses the dot, but only the positions themselves are tested.
  Down(At(0) + Engine::Vector2{0, 100});
  Move(At(0) - Engine::Vector2{0, 100});
  EXPECT_EQ(player->touchedAttackTargetCount, 0);
}

TEST_F(PlayerTest, InputNeedsPlayingAndTheDrawingPhase) {
  OpenPanel(FourInARow());
  // Each condition is broken by itself: first the wrong phase while playing, then the right phase
  // in the wrong game state.
  loop->SetCurrentState(InkDojo::GameLoopStates::PlayerAttack);
  Down(At(0));
  EXPECT_EQ(strokeStarts, 0);
  Up(At(0));
  loop->SetCurrentState(InkDojo::GameLoopStates::MiniGame);
  machine->SetState(InkDojo::GameStateMachine::States::Home);
  Down(At(0));
  EXPECT_EQ(strokeStarts, 0);
}

TEST_F(PlayerTest, TheLineGetsOneSampleEveryLinePrecision) {
  // The dot lies at (840, 1770), away from the line drawn here, so no hit can end the stroke.
  OpenPanel(PresetJson("Empty", {{"AttackTarget", 300, 600}}));
  Engine::Vector2 p{100, 400};
  Down(p);
  ASSERT_EQ(Dabs(), 1u);
  const Engine::Vector2 first = Painter()->brushInstances()[0]->rectTransform()->anchoredPosition();
  // Half a pixel a frame, so each sample is one dab. A sample is taken 0.1 s
  // after it was asked for and the next is asked for in the frame after:
  // frames 10, 21, 32, 43, 54.
  for (int i = 0; i < 50; ++i) {
    p.x += 0.5f;
    Move(p);
  }
  // The first dab from the touch plus the samples of frames 10, 21, 32 and 43. At half a pixel a
  // frame, frame 43 is 21.5 pixels along.
  EXPECT_EQ(Dabs(), 1u + 4);
  EXPECT_NEAR(Painter()->strokeProgress(), 21.5f, 1e-3) << "the last sample from frame 43";
  Up(p);
  // The lift is frame 51 and these reach frame 61, past the sample due in frame 54.
  Frames(10);
  EXPECT_EQ(Dabs(), 1u + 5) << "the sample pending at the end still lands";
  EXPECT_EQ(Painter()->brushInstances()[0]->rectTransform()->anchoredPosition(), first);
}

TEST_F(PlayerTest, ANewStrokeOrLayoutForgetsDotsLeftInTheList) {
  OpenPanel(PresetJson("Multi", {{"AttackTarget", 0, 0, 40, 3}, {"AttackTarget", 300, 0}}));
  Down(At(0));
  ASSERT_EQ(player->touchedTargets.size(), 1u);
  player->touchedTargets.push_back(Dot(1));  // as a late dot of an ended pass would be
  Up(AWAY);
  player->touchedTargets.push_back(Dot(1));
  Down(AWAY);
  EXPECT_TRUE(player->touchedTargets.empty()) << "emptied when a stroke starts";
  Up(AWAY);
  player->touchedTargets.push_back(Dot(1));
  panel->Display();
  EXPECT_TRUE(player->touchedTargets.empty()) << "emptied when a preset is laid out";
}

TEST(TrelvoCollectionExtensionsTest, RemoveRangeTakesTheFirstEqualElementPerItem) {
  struct Case {
    std::vector<int> target;
    std::vector<int> a, b;
    std::vector<int> expected;
  };
  // One item removes one element: a single 2 takes the 2 at index 1 and leaves the later one,
  // while two take both. Items without a match, such as the 4 or the third 5, are skipped, and
  // both lists apply to the same target.
  const Case cases[] = {{{1, 2, 3, 2}, {2}, {}, {1, 3, 2}},
                        {{1, 2, 3, 2}, {2, 2}, {}, {1, 3}},
                        {{1, 2, 3}, {4}, {3, 1}, {2}},
                        {{}, {1}, {}, {}},
                        {{5, 5}, {}, {5, 5, 5}, {}}};
  for (const Case& c : cases) {
    std::vector<int> target = c.target;
    std::vector<int>& out = InkDojo::TrelvoCollectionExtensions::RemoveRange(target, c.a, c.b);
    // The result is the argument itself, changed in place, not a copy.
    EXPECT_EQ(&out, &target);
    EXPECT_EQ(target, c.expected);
  }
}

}  // namespace
