/*
 * Drives dots through real pointer strokes and checks what they do to the player, the panel and
 * the tutorial popup. A test opens a panel from a preset built in code, moves the pointer with
 * Down, Move and Up, which also run frames, and then reads the player's counters and the dots'
 * visuals. A frame lasts 10 ms, so frame counts stand for times. Dots are addressed by their index
 * in the preset, and the state of the player carries over when a test opens several panels.
 */
#include <gmock/gmock.h>

#include "Data/ADataManager.h"
#include "Game/MiniGame/MiniGameTest.h"
#include "MiniGame/Player.h"
#include "Time/Time.h"

namespace {

using GameTesting::DotSpec;

class TargetsTest : public GameTesting::MiniGameTest {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    StartMiniGame();
  }
  float Alpha(size_t i) const { return Dot(i)->visual->color.a; }
  std::string Label(size_t i) const {
    // The text can be read while the label is hidden, so tests check it apart from LabelShown.
    return Dot(i)->visual->transform()->Find("Count")->gameObject()->GetComponent<Engine::Text>()->text;
  }
  bool LabelShown(size_t i) const { return Dot(i)->visual->transform()->Find("Count")->gameObject()->activeSelf(); }
  // Far from every dot of the presets below.
  static constexpr Engine::Vector2 AWAY{100, 300};
};

// A touch counts on entering the dot, so the pointer has to leave before the next one can count.
// With 3 touches the label goes 3, 2, 1, 0 over three passes; with 1 touch it is hidden, yet its
// text still goes from 1 to 0.
TEST_F(TargetsTest, AttackDotsCountOneHitPerSeparateTouch) {
  struct Case {
    int touches;
    bool labelShown;
    std::vector<std::string> labels;  // after each pass through the dot
  };
  for (const Case& c : {Case{1, false, {"0"}}, Case{3, true, {"2", "1", "0"}}}) {
    SCOPED_TRACE(c.touches);
    // A second attack dot keeps the stroke from ending as a finisher.
    OpenPanel(PresetJson("Multi", {{"AttackTarget", -300, 0, 40, c.touches}, {"AttackTarget", 300, 0}}));
    EXPECT_EQ(LabelShown(0), c.labelShown);
    EXPECT_EQ(Label(0), std::to_string(c.touches));
    // The total sums touches, not dots: 3 for the first dot and 1 for the second give 4.
    EXPECT_EQ(panel->totalAttackTargetsCount, c.touches + 1);

    Down(AWAY);
    for (size_t pass = 0; pass < c.labels.size(); ++pass) {
      Move(At(0), 5);  // staying inside the radius gives nothing more
      EXPECT_EQ(player->touchedAttackTargetCount, static_cast<int>(pass) + 1);
      EXPECT_EQ(Label(0), c.labels[pass]);
      Move(AWAY);
    }
    EXPECT_TRUE(player->isTouching) << "the stroke goes on until lift";
    Frames(30);
    EXPECT_FLOAT_EQ(Alpha(0), 0.5f) << "a complete dot fades";
    Move(At(0), 5);
    EXPECT_EQ(player->touchedAttackTargetCount, c.touches) << "a complete dot never counts again";
    Up(AWAY);
    // The player outlives the panel, so the next case would otherwise start from this case's hits
    // and fail its first comparison with 1.
    player->touchedAttackTargetCount = 0;
  }
}

TEST_F(TargetsTest, AMovingDotStopsWhereItIsWhenComplete) {
  OpenPanel(
      PresetJson("Moving", {{"AttackTarget", -300, 0, 40, 2, Engine::Vector3{0, 100, 0}}, {"AttackTarget", 300, 0}}));
  Down(AWAY);
  // The dot moves, so its position is read again right before each approach; a stored position
  // could miss it.
  Move(At(0));
  ASSERT_EQ(player->touchedAttackTargetCount, 1);
  const Engine::Vector2 first = At(0);
  // Leaving the dot makes the next approach a separate touch, and the five frames give it time to
  // move visibly.
  Move(AWAY, 5);
  EXPECT_NE(At(0).y, first.y) << "still moving after the first of two touches";
  Move(At(0));
  ASSERT_EQ(player->touchedAttackTargetCount, 2);
  const Engine::Vector2 stopped = At(0);
  Frames(30);
  EXPECT_EQ(At(0).y, stopped.y) << "stopped for good at the second";
}

// One leg takes moveCycleDuration, so a round trip takes two. The frame counts add up to 0.5, 1,
// 2, 3 and 3.5 s: from a start of y = 20 with amplitude 100 the mover is halfway at 70, at the far
// end at 120, back at 20, at 120 again and halfway back at 70.
TEST_F(TargetsTest, AMoverGoesAlongItsAxisAndBackEverySecond) {
  InkDojo::MoveObject* mover = nullptr;
  {
    Engine::Lifecycle::CreationScope batch;
    auto* go = Engine::GameObject::Create("Mover");
    go->transform()->SetLocalPosition({10, 20, 0});
    mover = go->AddComponent<InkDojo::MoveObject>();
    mover->axis = {0, 1, 0};
    mover->moveAmplitude = 100;
    mover->moveCycleDuration = 1;
  }
  Engine::Transform* t = mover->transform();
  const std::pair<int, float> expected[] = {{50, 70}, {50, 120}, {100, 20}, {100, 120}, {50, 70}};
  for (const auto& [frames, y] : expected) {
    Frames(frames);
    EXPECT_NEAR(t->localPosition().y, y, 1e-3) << "frame " << Engine::Time::frameCount();
    // The axis has no x part, so x has to keep its starting value.
    EXPECT_FLOAT_EQ(t->localPosition().x, 10);
  }
  mover->StopMove();
  const float stopped = t->localPosition().y;
  Frames(20);
  EXPECT_FLOAT_EQ(t->localPosition().y, stopped);
}

TEST_F(TargetsTest, AnObstacleEndsTheStrokeAndBlocksTheRestOfThePhase) {
  int strokeEnds = 0;
  Engine::Connection ends = player->onMouseUp.Connect([&] { ++strokeEnds; });
  OpenPanel(PresetJson("Obstacle", {{"AttackTarget", -300, 0},
                                    {"ObstacleTarget", 0, 0, 40, 2},
                                    {"AttackTarget", 300, 0},
                                    {"AttackTarget", 0, 400}}));
  EXPECT_TRUE(LabelShown(1));
  EXPECT_EQ(Label(1), "2");
  // Taken before the stroke, since the shake is measured as the distance from this position.
  const Engine::Vector3 rest = panel->transform()->position();
  Down(At(0));
  Move(At(1));
  EXPECT_EQ(strokeEnds, 1);
  EXPECT_FALSE(player->isTouching);
  EXPECT_TRUE(player->blockTouch);
  EXPECT_EQ(player->touchedAttackTargetCount, 1) << "the hits so far stand; an obstacle is no hit";
  EXPECT_FALSE(Dot(1)->isTouched) << "the end of the stroke resets the obstacle";
  EXPECT_EQ(Dot(1)->touchLeft, 2) << "obstacles keep their touches";

  // Red flash of peak 0.3 over 0.25 s and back; a strong shake.
  EXPECT_FLOAT_EQ(Filter()->color.r, 0.75f);
  EXPECT_FLOAT_EQ(Filter()->color.g, 0);
  float peak = 0, shake = 0;
  // 50 frames are 0.5 s, just enough for the flash to rise and fall. The maxima are collected
  // frame by frame because both values are back at rest when the loop ends.
  for (int i = 0; i < 50; ++i) {
    Frames(1);
    peak = std::max(peak, Filter()->color.a);
    shake = std::max(shake, (panel->transform()->position() - rest).Magnitude());
  }
  EXPECT_NEAR(peak, 0.3f, 1e-3);
  EXPECT_FLOAT_EQ(Filter()->color.a, 0) << "back at 0 after the flash";
  EXPECT_GT(shake, 1);
  EXPECT_LE(shake, 75 * 1.5f);
  EXPECT_EQ(panel->transform()->position(), rest) << "the shake returns the panel";

  // Lifting the finger must not signal a second stroke end, and dots 2 and 3 are attack dots that
  // would raise the count if a new stroke could start.
  Up(At(1));
  Down(At(2));
  Move(At(3));
  EXPECT_EQ(player->touchedAttackTargetCount, 1) << "no new stroke in this phase";
  EXPECT_EQ(strokeEnds, 1);
}

TEST_F(TargetsTest, APlainDotShowsTheTouchedLookAndNeverCounts) {
  OpenPanel(PresetJson("Plain", {{"TargetBase", 0, 0}, {"AttackTarget", 300, 0}}));
  Down(At(0));
  EXPECT_TRUE(Dot(0)->isTouched);
  EXPECT_EQ(player->touchedAttackTargetCount, 0);
  Frames(30);
  // After the same 30 frames a complete attack dot is at alpha 0.5.
  EXPECT_FLOAT_EQ(Alpha(0), 1) << "only complete attack dots fade";
  Up(At(0));
  EXPECT_FALSE(Dot(0)->isTouched) << "reset at the end of the stroke";
  EXPECT_EQ(Dot(0)->touchLeft, 1);
}

TEST_F(TargetsTest, ATutorialPresetOpensItsPopupEveryTimeAndStoresItsFlag) {
  const std::string key = InkDojo::MiniGameMap::TutorialKey(InkDojo::TutorialName::ObstacleDots);
  EXPECT_EQ(key, "TutorialObstacleDots");
  // This preset names a tutorial but does not trigger it. It has to come first, while the flag is
  // still unset, because the presets below store it.
  OpenPanel(PresetJson("Quiet", {{"AttackTarget", 0, 0}}, {{"tutorialName", "ObstacleDots"}}));
  EXPECT_FALSE(Trelvo::Corvane::ADataManager::HasKey(key)) << "triggerTutorial false writes no flag";
  EXPECT_FALSE(Popup()->gameObject()->activeSelf());

  const Engine::Json tutorial = PresetJson("Teach", {{"ObstacleTarget", 0, 0}, {"AttackTarget", 300, 0}},
                                           {{"triggerTutorial", true}, {"tutorialName", "ObstacleDots"}});
  // The second round runs with the flag already stored, which shows that the flag does not keep
  // the popup from opening again.
  for (int time = 0; time < 2; ++time) {
    SCOPED_TRACE(time);
    panel->Hide();
    // 1.6 s lets the hidden panel finish leaving: it waits one second and then slides for half a
    // second.
    Frames(160);
    SetPreset(tutorial);
    panel->Display();
    EXPECT_TRUE(Trelvo::Corvane::ADataManager::GetBool(key));
    EXPECT_TRUE(Engine::Prefs::HasKey(key + "1")) << "the data store decorates the key";
    Frames(24);
    EXPECT_FALSE(Popup()->gameObject()->activeSelf()) << "opens 0.25 s later";
    Frames(2);
    EXPECT_TRUE(Popup()->gameObject()->activeSelf());
    EXPECT_EQ(Popup()->transform()->Find("tTutorial")->gameObject()->GetComponent<Engine::Text>()->text, "Obstacle");
    // 76 frames after Display the popup's slide, which began at about 25 and takes 50, is over.
    Frames(50);
    EXPECT_TRUE(player->blockTouch) << "input blocked once the popup is in place";
    Popup()->Hide();
    Frames(51);
    EXPECT_FALSE(player->blockTouch) << "open again once it is gone";
    EXPECT_FALSE(Popup()->gameObject()->activeSelf());
  }
}

}  // namespace
