/*
 * Times the tutorial popup against the panel that opens it and checks when the player's input is
 * blocked, then checks the finger picture that follows the pointer. Tests open a phase, run an
 * exact number of frames and look at the popup's position and at blockTouch just before and just
 * after an expected change. The panel's own slide blocks input as well, for the first 50 frames,
 * so a test has to tell the two causes apart by time. The second fixture adds a canvas and the
 * finger on top of the first.
 */
#include <gmock/gmock.h>

#include "Game/MiniGame/MiniGameTest.h"
#include "MiniGame/Player.h"
#include "MiniGame/TrackMouse.h"
#include "Render/Sprite.h"

namespace {

using GameTesting::DotSpec;
using InkDojo::TutorialName;

// The popup inside the test panel, timed from the panel's Display at a fixed
// step of 10 ms: the opening waits 25 frames, each slide takes 50.
class TutorialPopupTest : public GameTesting::MiniGameTest {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    StartMiniGame();
  }

  // Two attack dots, so one touch is not yet the finisher, and the tutorial.
  static Engine::Json Teaching(const char* tutorial = "SeveralHitDots") {
    return PresetJson("Teach", {{"AttackTarget", -300, -300}, {"AttackTarget", 300, -300}},
                      {{"triggerTutorial", true}, {"tutorialName", tutorial}});
  }
  // The drawing phase of `preset`, opened now; nothing has run yet.
  void Open(const Engine::Json& preset) {
    // The preset is in place before Display, which opens the panel with it. No frame runs in here,
    // so tests count their frames from Display.
    machine->SetState(InkDojo::GameStateMachine::States::Playing);
    SetPreset(preset);
    loop->SetCurrentState(InkDojo::GameLoopStates::MiniGame);
    panel->Display();
  }

  // True from the start of the slide in until the end of the slide out, so it does not tell
  // whether the popup is in place; Where does.
  bool Shown() const { return Popup()->gameObject()->activeSelf(); }
  Engine::Vector3 Where() const { return Popup()->transform()->position(); }
  void PressOk() const {
    // Invokes the button's handler directly, without a pointer event, so it works while the
    // player's input is blocked and leaves a running stroke alone.
    Popup()->transform()->Find("bOk")->gameObject()->GetComponent<Engine::Button>()->onClick.Invoke();
  }
  Engine::Text* Label() const {
    return Popup()->transform()->Find("tTutorial")->gameObject()->GetComponent<Engine::Text>();
  }
  Engine::GameObject* Badge() const { return Popup()->transform()->Find("iDot/Count")->gameObject(); }
  Engine::Image* DotImage() const {
    return Popup()->transform()->Find("iDot")->gameObject()->GetComponent<Engine::Image>();
  }
  Engine::Image* Icon() const {
    return Popup()->transform()->Find("iDot/Icon")->gameObject()->GetComponent<Engine::Image>();
  }

  // Screen size in pixels. In place the popup is at (540, 1170), the centre; put away it is at y =
  // -2 * 2340 = -4680.
  static constexpr float W = 1080, H = 2340;
  static constexpr Engine::Vector2 AWAY{100, 300};
};

TEST_F(TutorialPopupTest, ContentFollowsTheTutorialAndNoneLeavesItAsItWas) {
  struct Case {
    TutorialName name;
    const char* text;
    bool badge;
  };
  // SeveralHitDots alone shows the badge. The case after it proves that the badge is switched off
  // again, not just left off.
  const Case cases[] = {{TutorialName::AlignAtkDots, "Align", false},   {TutorialName::ObstacleDots, "Obstacle", false},
                        {TutorialName::MovingDots, "Moving", false},    {TutorialName::SeveralHitDots, "Several", true},
                        {TutorialName::FinisherDot, "Finisher", false}, {TutorialName::TinyTargets, "Tiny", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Engine::Color color{0.1f, 0.2f, 0.3f, 1};
    auto sprite = Engine::Sprite::Empty(c.text);
    Popup()->SetTutorialPopup(c.name, color, sprite);
    EXPECT_EQ(Label()->text, c.text);
    EXPECT_EQ(Badge()->activeSelf(), c.badge);
    EXPECT_EQ(DotImage()->color, color);
    EXPECT_EQ(Icon()->sprite, sprite);
    EXPECT_FALSE(Shown()) << "filled, not opened";
  }

  // The badge was last switched off by TinyTargets; turn it on to see None
  // keep it. The opening is timed on the panel, so the panel is up.
  Open(PresetJson("Plain", {{"AttackTarget", 0, 0}}));
  Frames(60);
  Popup()->SetTutorialPopup(TutorialName::SeveralHitDots, Engine::Color::White(), Engine::Sprite::Empty("Several"));
  const auto icon = Icon()->sprite;
  // Colour and sprite differ from those set just before, so anything None wrote would show up in
  // the checks below.
  Popup()->ShowTutorial(TutorialName::None, Engine::Color{1, 0, 0, 1}, Engine::Sprite::Empty("Other"));
  EXPECT_EQ(Label()->text, "Several");
  EXPECT_TRUE(Badge()->activeSelf());
  EXPECT_EQ(DotImage()->color, Engine::Color::White());
  EXPECT_EQ(Icon()->sprite, icon);
  Frames(24);
  EXPECT_FALSE(Shown());
  Frames(2);
  EXPECT_TRUE(Shown()) << "None still opens after 0.25 s";
}

// The timeline from Display: the popup starts at 0.25 s, the panel is in at 0.5 s and opens input,
// and the popup is in at 0.75 s and blocks it again. Input is therefore open for a quarter of a
// second while the popup slides.
TEST_F(TutorialPopupTest, OpensAQuarterSecondAfterTheLayoutBlocksOnceInAndOkReopensInputHalfASecondLater) {
  Open(Teaching());
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(player->blockTouch) << "the first phase waits for the panel's slide";
  Frames(24);
  EXPECT_FALSE(Shown());
  Frames(2);  // 0.26 s
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Label()->text, "Several");
  EXPECT_TRUE(Badge()->activeSelf());
  Frames(26);  // 0.52 s: the panel is in
  EXPECT_FALSE(player->blockTouch);
  EXPECT_LT(Where().y, 0.5f * H) << "the popup is still on its way";
  Frames(22);  // 0.74 s
  EXPECT_FALSE(player->blockTouch);
  Frames(3);  // 0.77 s
  EXPECT_TRUE(player->blockTouch) << "in place";
  EXPECT_FLOAT_EQ(Where().x, 0.5f * W);
  EXPECT_FLOAT_EQ(Where().y, 0.5f * H);

  Frames(300);
  EXPECT_TRUE(Shown()) << "shown until OK";
  PressOk();
  // The slide out takes 50 frames, so 49 and 51 lie on either side of its end, where input opens
  // and the popup is switched off together.
  Frames(49);
  EXPECT_TRUE(player->blockTouch);
  EXPECT_TRUE(Shown());
  Frames(2);
  EXPECT_FALSE(player->blockTouch);
  EXPECT_FALSE(Shown());
  EXPECT_FLOAT_EQ(Where().y, -2 * H) << "below the screen";
}

TEST_F(TutorialPopupTest, AStrokeStartedDuringTheSlideIsFrozenWhileTheClockRunsAndGoesOnAfterOk) {
  Open(Teaching("AlignAtkDots"));
  // Frame 55 lies between the panel's arrival at 50 and the popup's at 75, the only time a stroke
  // can start before OK.
  Frames(55);
  ASSERT_FALSE(player->blockTouch);
  Down(AWAY);
  ASSERT_TRUE(player->isTouching);
  Frames(25);  // the popup is in: input is blocked
  ASSERT_TRUE(player->blockTouch);
  const float frozenAt = Bar("sTimer")->value();
  Move(At(0), 10);
  EXPECT_EQ(player->touchedAttackTargetCount, 0) << "frozen: no hit test";
  EXPECT_LT(Bar("sTimer")->value(), frozenAt) << "the countdown keeps running";
  // The pointer leaves the dot while frozen, so the hit counted after OK comes from a new approach
  // and not from the finger already resting there.
  Move(AWAY);

  PressOk();
  Frames(51);
  ASSERT_FALSE(player->blockTouch);
  EXPECT_TRUE(player->isTouching) << "the stroke was frozen, not ended";
  Move(At(0));
  EXPECT_EQ(player->touchedAttackTargetCount, 1);
  // The frames add up as 1 for Down, 25 waiting, 10 and 1 for the two moves, 51 after OK and 1 for
  // the last move: 89, or 0.89 s off the 5 s countdown.
  EXPECT_NEAR(Bar("sTimer")->value(), 5 - 0.89f, 0.015f) << "89 frames since the finger went down";
}

TEST_F(TutorialPopupTest, OkDuringTheSlideInStopsItWhereItIsAndSlidesOut) {
  Open(Teaching());
  // The slide runs from frame 25 to 75, so frame 50 is its middle.
  Frames(50);  // halfway in
  ASSERT_TRUE(Shown());
  const Engine::Vector3 halfway = Where();
  ASSERT_GT(halfway.y, -2 * H);
  ASSERT_LT(halfway.y, 0.5f * H);
  PressOk();
  // No frame has run since OK, so a jump to either end of the slide would be seen here.
  EXPECT_EQ(Where(), halfway) << "stopped where it is, not completed";
  Frames(1);
  EXPECT_LT(Where().y, halfway.y) << "on its way down";
  // 31 frames after OK is frame 81, while the slide in would have ended, and blocked input, at 75.
  Frames(30);  // past the moment the slide in would have ended
  EXPECT_FALSE(player->blockTouch) << "the stopped slide never blocks input";
  Frames(20);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(player->blockTouch);
  EXPECT_FLOAT_EQ(Where().y, -2 * H);
}

TEST_F(TutorialPopupTest, ThePanelsHideTakesThePopupAlongAndReopensInputHalfASecondLater) {
  Open(Teaching());
  // Past frame 75, so the popup is in place and is what blocks input, not the panel's slide.
  Frames(80);
  ASSERT_TRUE(player->blockTouch);
  ASSERT_TRUE(Shown());
  panel->Hide();
  EXPECT_TRUE(player->blockTouch);
  Frames(1);
  EXPECT_LT(Where().y, 0.5f * H) << "slides out with the panel";
  Frames(48);
  EXPECT_TRUE(player->blockTouch);
  Frames(2);
  EXPECT_FALSE(player->blockTouch);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(panel->gameObject()->activeSelf()) << "the panel stays a second before it slides away";
}

TEST_F(TutorialPopupTest, APanelPutAwayBeforeTheQuarterSecondCancelsTheOpening) {
  Open(Teaching());
  // 0.1 s in, the opening is still pending.
  Frames(10);
  panel->HideNoAnimation();
  Open(PresetJson("Plain", {{"AttackTarget", 0, 0}}));
  // One second covers both moments the cancelled popup could still act on: its opening at 0.25 s
  // and its block at 0.75 s. The new panel's own slide, which blocks input too, is also over by
  // then.
  Frames(100);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(player->blockTouch) << "nothing blocks the new phase";
}

// The finger over the game menu's canvas, with its picture switched off as
// the scene authors it.
class TrackMouseTest : public TutorialPopupTest {
 protected:
  void SetUp() override {
    TutorialPopupTest::SetUp();
    Engine::GameObject* canvas = Engine::GameObject::CreateWith<Engine::RectTransform>("GameCanvas");
    canvas->AddComponent<Engine::Canvas>();
    menuGame->transform()->SetParent(canvas->transform(), false);
    // Created without a parent; the component itself moves it next to the game menu, so the menu
    // needs its canvas before the component is added.
    Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("TrackMouse");
    go->transform()->SetLocalScale({2, 2, 2});
    finger = Engine::GameObject::CreateWith<Engine::RectTransform>("iFinger", go->transform())
                 ->AddComponent<Engine::Image>();
    finger->SetEnabled(false);
    track = go->AddComponent<InkDojo::TrackMouse>();
    track->iFinger = finger;
    // One frame lets the component set itself up before a test looks at it.
    Frames(1);
  }
  float Scale() const { return track->transform()->localScale().x; }
  // Hides the At(i) that gives dot positions in the tests above; in this fixture At is the
  // finger's position.
  Engine::Vector2 At() const {
    Engine::Vector3 p = track->transform()->position();
    return {p.x, p.y};
  }

  InkDojo::TrackMouse* track = nullptr;
  Engine::Image* finger = nullptr;
};

TEST_F(TrackMouseTest, FollowsThePointerShowsWhilePressedAndHidesAQuarterSecondAfterRelease) {
  EXPECT_EQ(track->transform()->parent(), menuGame->transform()->parent()) << "moved beside the game menu";
  EXPECT_EQ(track->myCanvas.Get(), menuGame->transform()->parent()->gameObject()->GetComponent<Engine::Canvas>());
  Move({200, 400});
  EXPECT_EQ(At(), (Engine::Vector2{200, 400})) << "it follows in every state, pressed or not";
  EXPECT_FALSE(finger->enabled());

  Down({300, 500});
  EXPECT_TRUE(finger->enabled());
  EXPECT_EQ(At(), (Engine::Vector2{300, 500}));
  Move({640, 1500});
  EXPECT_EQ(At(), (Engine::Vector2{640, 1500})) << "exactly, without smoothing";
  // After 0.25 s pressed the scale has gone from the authored 2 down to 1.75; the release brings
  // it back.
  Frames(25);
  EXPECT_FLOAT_EQ(Scale(), 1.75f);

  Up({640, 1500});
  // With the frame run by Up this is 0.24 s after the release; two more make 0.26 s.
  Frames(23);
  EXPECT_TRUE(finger->enabled());
  Frames(2);
  EXPECT_FALSE(finger->enabled());
  EXPECT_FLOAT_EQ(Scale(), 2);
}

TEST_F(TrackMouseTest, APressSoonAfterAReleaseKeepsTheFingerShown) {
  Down({300, 500});
  Up({300, 500}, 10);
  // The release is 0.1 s old at this press, so its end at 0.25 s falls within these 40 frames.
  Down({300, 500}, 40);
  EXPECT_TRUE(finger->enabled()) << "the release's pending end must not hide a pressed finger";
  EXPECT_FLOAT_EQ(Scale(), 1.75f);
  // A press and a release in the same frame leave the finger to vanish.
  Up({300, 500});
  // Queued directly because Down and Up each run frames of their own, which would put the two
  // events in different frames.
  engine->input().QueueDown({300, 500});
  engine->input().QueueUp({300, 500});
  Frames(30);
  EXPECT_FALSE(finger->enabled());
}

// The finger sits on the pointer every frame, also while the pointer rests
// and what the finger hangs from is moved, turned, scaled or changed.
TEST_F(TrackMouseTest, TheFingerStaysOnARestingPointerWhateverItHangsFrom) {
  Engine::Transform* canvas = track->transform()->parent();
  Engine::Transform* offset = Engine::GameObject::CreateWith<Engine::RectTransform>("Offset", canvas)->transform();
  offset->SetLocalPosition({50, 0, 0});
  const Engine::Vector2 p{300, 500};
  auto expectOnPointer = [&](const char* when) {
    EXPECT_NEAR(At().x, p.x, 1e-3) << when;
    EXPECT_NEAR(At().y, p.y, 1e-3) << when;
  };
  // The only pointer event of this test; the later checks rely on the finger being placed anew
  // without one.
  Down(p);
  Frames(2);
  expectOnPointer("resting");
  track->transform()->SetParent(offset, false);
  Frames(1);
  expectOnPointer("under another parent");
  offset->SetLocalPosition({120, -30, 0});
  Frames(1);
  expectOnPointer("its parent moved");
  offset->SetLocalEulerAngles({0, 0, 30});
  offset->SetLocalScale({2, 2, 1});
  Frames(1);
  expectOnPointer("its parent turned and scaled");
  track->transform()->SetParent(canvas, false);
  Frames(1);
  expectOnPointer("back beside the game menu");
  track->transform()->SetLocalPosition({0, 0, 0});
  Frames(1);
  expectOnPointer("moved away by someone else");
}

}  // namespace
