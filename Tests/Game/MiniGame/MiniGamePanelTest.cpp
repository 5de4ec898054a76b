/*
 * Tests the drawing panel of the mini game: its time limit, its slide in and out, the hit test on
 * dots and the building of a layout from a preset. Tests describe a preset as JSON, open the panel
 * with it and then play the finger with Down, Move and Up. These calls run frames of 0.01 s
 * themselves, one by default, which counts in the timing checks. Dot positions are offsets from
 * the screen centre CX, CY.
 */
#include <gmock/gmock.h>

#include "Core/ComponentRegistry.h"
#include "Game/MiniGame/MiniGameTest.h"
#include "MiniGame/Player.h"

namespace {

using GameTesting::DotSpec;

// A plain dot that records the order in which the hit test reaches dots.
std::vector<std::string>* touchOrder = nullptr;
class RecordingTarget : public InkDojo::TargetBase {
 public:
  void OnTouchEffect() override {
    // Records before the base effect runs. The pointer is null outside the one test that needs the
    // order.
    if (touchOrder) touchOrder->push_back(gameObject()->name);
    TargetBase::OnTouchEffect();
  }
};

class MiniGamePanelTest : public GameTesting::MiniGameTest {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    // Presets name their components by string, so the type must be registered before a preset that
    // uses it is opened.
    Engine::ComponentRegistry::Register<RecordingTarget>("RecordingTarget");
    StartMiniGame();
  }
  // A screen point clear of the dots: touching it starts a stroke and the timer without hitting
  // anything.
  static constexpr Engine::Vector2 AWAY{100, 300};
};

TEST_F(MiniGamePanelTest, DrawingTimeFromWaveAndModifier) {
  struct Case {
    int wave;
    float modifier;
    float seconds;
    const char* text;
  };
  // The modifier scales the wave's time: 5 s * 2.45 = 12.25 s. The text shows seconds and
  // hundredths, not minutes, so 2.5 s reads \"02:50\" and 125 s reads \"125:00\". A negative total
  // is kept as it is, but its text stops at \"00:00\".
  const Case cases[] = {{0, 1, 5, "05:00"},       {3, 1, 4.4f, "04:40"},       {0, 2, 10, "10:00"},
                        {0, 0.5f, 2.5f, "02:50"}, {0, 2.45f, 12.25f, "12:25"}, {0, 25, 125, "125:00"},
                        {0, 0.1f, 0.5f, "00:50"}, {0, 0, 0, "00:00"},          {0, -1, -5, "00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    panel->timeModifier = c.modifier;
    OpenPanel(PresetJson("One", {{"AttackTarget", 0, 0}}), c.wave);
    EXPECT_NEAR(panel->totalTime(), c.seconds, 1e-5);
    EXPECT_EQ(TimerLabel()->text, c.text);
    panel->Hide();
    // Hiding takes 1.5 s, so 160 frames see it finished before the next case opens the panel.
    Frames(160);
  }
}

TEST_F(MiniGamePanelTest, OpeningShowsTheFullTimeUntilTheFirstTouch) {
  OpenPanel(PresetJson("One", {{"AttackTarget", 0, 0}, {"AttackTarget", 300, 0}}));
  EXPECT_EQ(TimerLabel()->text, "05:00");
  for (const char* bar : {"sTimer", "sTimerBorder"}) {
    EXPECT_FLOAT_EQ(Bar(bar)->maxValue(), 5) << bar;
    EXPECT_FLOAT_EQ(Bar(bar)->value(), 5) << bar;
  }
  Frames(200);
  EXPECT_EQ(TimerLabel()->text, "05:00") << "no time limit while no finger is down";

  Down(AWAY);
  // Down has already run one frame, which makes 270 in all.
  Frames(269);  // 2.7 s of drawing, 2.3 s left
  const std::string shown = TimerLabel()->text;
  EXPECT_THAT(shown, testing::AnyOf("02:29", "02:30")) << "2.3 s, give or take the float steps";
  EXPECT_NEAR(Bar("sTimer")->value(), 2.3f, 1e-3);
  Up(AWAY);
  EXPECT_FALSE(panel->isTimerOn());
  Frames(100);
  EXPECT_EQ(TimerLabel()->text, shown) << "the text keeps what it showed";
  EXPECT_NEAR(Bar("sTimerBorder")->value(), 2.3f, 1e-2);
}

TEST_F(MiniGamePanelTest, TimeUpEndsTheStrokeOnceWithABlackShake) {
  int timeUps = 0, ends = 0;
  Engine::Connection a = panel->onTimeUp.Connect([&] { ++timeUps; });
  Engine::Connection b = player->onMouseUp.Connect([&] { ++ends; });
  // 0.2 * 5 s = 1 s.
  panel->timeModifier = 0.2f;  // one second
  OpenPanel(PresetJson("One", {{"AttackTarget", 0, 0}, {"AttackTarget", 300, 0}}));
  Down(AWAY);
  // With the frame inside Down this is 100 frames, right at the limit but not yet over it. Two
  // more leave room for float rounding.
  Frames(99);
  EXPECT_EQ(timeUps, 0);
  Frames(2);
  EXPECT_EQ(TimerLabel()->text, "00:00");
  EXPECT_EQ(timeUps, 1);
  // No Up was sent: running out of time ends the stroke by itself and raises the same event as
  // lifting the finger.
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player->isTouching);
  EXPECT_FLOAT_EQ(Filter()->color.r, 0);
  Frames(10);
  EXPECT_GT(Filter()->color.a, 0) << "black flash";
  Frames(100);
  EXPECT_EQ(timeUps, 1) << "raised once";
  EXPECT_EQ(ends, 1);
}

TEST_F(MiniGamePanelTest, ADrawingTimeOfZeroOrLessEndsAtTheNextTick) {
  for (float modifier : {0.0f, -1.0f}) {
    SCOPED_TRACE(modifier);
    int timeUps = 0;
    Engine::Connection a = panel->onTimeUp.Connect([&] { ++timeUps; });
    panel->timeModifier = modifier;
    OpenPanel(PresetJson("One", {{"AttackTarget", 0, 0}, {"AttackTarget", 300, 0}}));
    // The single frame inside Down is enough to raise the time-up.
    Down(AWAY);
    EXPECT_EQ(timeUps, 1);
    EXPECT_EQ(TimerLabel()->text, "00:00");
    EXPECT_FALSE(player->isTouching);
    panel->Hide();
    Frames(160);
  }
}

TEST_F(MiniGamePanelTest, ATouchDuringTheFirstSlideInIsIgnored) {
  // The panel is opened step by step here, so that a touch can land while it is still sliding in.
  machine->SetState(InkDojo::GameStateMachine::States::Playing);
  game->map->currentWave = 0;
  SetPreset(PresetJson("One", {{"AttackTarget", 0, 0}}));
  loop->SetCurrentState(InkDojo::GameLoopStates::MiniGame);
  EXPECT_TRUE(player->blockTouch) << "blocked from the panel's creation";
  panel->Display();
  Frames(10);
  Down(AWAY, 10);
  EXPECT_FALSE(player->isTouching);
  // 10 + 10 + 31 frames make 0.51 s, just past the end of the slide-in.
  Up(AWAY, 31);
  EXPECT_FALSE(player->blockTouch) << "open once the 0.5 s slide-in ends";
  EXPECT_EQ(panel->transform()->position(), Engine::Vector3(CX, CY, 0));
  // The ignored touch isn't picked up later; a new one is needed.
  Down(AWAY);
  EXPECT_TRUE(player->isTouching);
}

TEST_F(MiniGamePanelTest, TheRadiusIsInclusive) {
  const float r = 40;
  struct Case {
    Engine::Vector2 offset;
    bool touched;
  };
  // The distance counts, not the separate axes: (24, 32) lies exactly 40 from the centre, as 576 +
  // 1024 = 1600, and is still a hit. One unit beyond the radius is a miss.
  for (const Case& c : {Case{{r, 0}, true}, Case{{r + 1, 0}, false}, Case{{0, -r}, true}, Case{{0, -r - 1}, false},
                        Case{{24, 32}, true}, Case{{0, 0}, true}}) {
    SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
    OpenPanel(PresetJson("One", {{"TargetBase", 0, 0, r}, {"AttackTarget", 300, 0}}));
    Down(At(0) + c.offset);
    EXPECT_EQ(Dot(0)->isTouched, c.touched);
    if (c.touched) {
      EXPECT_TRUE(panel->IsStillTouched(Dot(0)));
    }
    // IsStillTouched follows the finger's present position, so it turns false 41 units away even
    // for a dot that was touched.
    Move(At(0) + Engine::Vector2{0, r + 1});
    EXPECT_FALSE(panel->IsStillTouched(Dot(0)));
    Up(AWAY);
    panel->Hide();
    Frames(160);
  }
}

TEST_F(MiniGamePanelTest, DotsUnderTheFingerAreAllTouchedInTargetsOrder) {
  std::vector<std::string> order;
  touchOrder = &order;
  OpenPanel(PresetJson("Overlap", {{"RecordingTarget", 10, 0},
                                   {"RecordingTarget", 200, 0},
                                   {"RecordingTarget", -10, 0},
                                   {"AttackTarget", 300, 300}}));
  // The centre lies within reach of the dots at 10 and -10, but not of the one at 200. Both are
  // hit by the same touch, in list order.
  Down({CX, CY});
  // Cleared before the local vector goes out of scope, since the global would otherwise point to a
  // dead object.
  touchOrder = nullptr;
  EXPECT_THAT(order, testing::ElementsAre("Dot0", "Dot2"));
}

TEST_F(MiniGamePanelTest, LayoutTakesActiveDotsInHierarchyOrder) {
  Engine::Json preset = PresetJson("Nested", {{"AttackTarget", 0, 0, 40, 2},
                                              {"ObstacleTarget", 100, 0},
                                              {"AttackTarget", 200, 0, 40, 3, std::nullopt, false},
                                              {"TargetBase", 300, 0}});
  // A dot below a dot comes right after its parent.
  preset["children"][0]["children"].push_back(DotJson("Dot0/Inner", {"AttackTarget", 0, 50}));
  // References are paths from the preset's root, so those of the nested dot need the \"Dot0/\"
  // part, while its name is only the last part.
  preset["children"][0]["children"].back()["name"] = "Inner";
  preset["children"][0]["children"].back()["components"][0]["visual"]["ref"] = "Dot0/Inner/Visual";
  preset["children"][0]["children"].back()["components"][0]["_tCount"]["ref"] = "Dot0/Inner/Visual/Count";
  OpenPanel(preset);
  std::vector<std::string> names;
  for (const auto& t : panel->targets) names.push_back(t->gameObject()->name);
  EXPECT_THAT(names, testing::ElementsAre("Dot0", "Inner", "Dot1", "Dot3"));
  // Counts add up over the attack dots: 2 from Dot0 and 1 from Inner. The 3 of the inactive Dot2
  // are left out.
  EXPECT_EQ(panel->totalAttackTargetsCount, 3) << "inactive dots take no part";
  EXPECT_EQ(panel->targetsParent->childCount(), 1);

  // The next layout replaces the clone at the end of the frame.
  panel->Hide();
  Frames(160);
  SetPreset(PresetJson("Next", {{"AttackTarget", 0, 0}}));
  panel->Display();
  // The old clone is still a child beside the new one until the frame ends.
  EXPECT_EQ(panel->targetsParent->childCount(), 2);
  Frames(1);
  ASSERT_EQ(panel->targetsParent->childCount(), 1);
  EXPECT_EQ(panel->targetsParent->GetChild(0)->gameObject()->name, "Next");
  EXPECT_EQ(panel->totalAttackTargetsCount, 1);
}

TEST_F(MiniGamePanelTest, HideKeepsThePanelOnScreenForASecond) {
  OpenPanel(PresetJson("One", {{"AttackTarget", 0, 0}}));
  panel->Hide();
  EXPECT_TRUE(player->blockTouch) << "input blocked at once";
  // The panel rests for 1 s, then slides up for 0.5 s: frame 100 is still at the centre, 125 is on
  // the way and 151 is past the end.
  Frames(100);
  EXPECT_EQ(panel->transform()->position(), Engine::Vector3(CX, CY, 0));
  Frames(25);
  EXPECT_GT(panel->transform()->position().y, CY);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  Frames(26);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  // The hidden place is two screen heights up.
  EXPECT_FLOAT_EQ(panel->transform()->position().y, 2 * 2340);
  EXPECT_EQ(panel->targetsParent->childCount(), 1) << "the last dots stay until the next layout";
}

TEST_F(MiniGamePanelTest, HideNoAnimationPutsThePanelAwayAtOnce) {
  OpenPanel(PresetJson("One", {{"AttackTarget", 0, 0}}));
  panel->HideNoAnimation();
  EXPECT_TRUE(player->blockTouch);
  // Checked without running a frame, so neither the wait nor the slide of Hide takes place.
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->transform()->position(), Engine::Vector3(CX, 2 * 2340, 0));
}

}  // namespace
