/*
 * Checks the tween system frame by frame: tests start tweens from the test body or from a Probe's
 * Update, step the engine with Frames, then compare values, callbacks and the number of live
 * tweens at exact frames. A frame lasts 10 ms unless a step is passed, so 0.5 s is 50 frames. The
 * starting point matters: a 0.4 s tween started before the first frame ends in frame 40, one
 * started in frame 1's Update ends in frame 41. Tweens and callbacks write into locals and Probe
 * fields by address, so those must live as long as the tween does.
 */
#include "Tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Behaviour.h"
#include "Core/GameObject.h"
#include "Support/EngineTest.h"
#include "Time/Routine.h"
#include "Time/Time.h"
#include "Tween/TweenManager.h"

namespace {

using namespace Engine;

// Runs a hook in its Update, and waits like game code does.
class Probe : public Behaviour {
 public:
  // Runs inside the frame, so a tween or routine started here counts its time from this frame's
  // clock. An empty hook is skipped.
  std::function<void()> onUpdate;
  // Tweens get this field's address, so it is gone once the probe is destroyed. The destruction
  // tests rely on that to show a late write.
  float value = 0;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  // Both parameters are taken by value because the routine outlives the call: a reference to the
  // caller's temporary lambda would dangle after the first suspension.
  Routine WaitThen(double seconds, std::function<void()> fn) {
    co_await Wait(seconds);
    fn();
  }
  // Notes the frame in which it resumed and whether the tween completed.
  Routine AwaitTween(TweenHandle tween, std::vector<std::string>* log) {
    // The awaited result is true when the tween reached its end, and false when it was killed,
    // lost its target or was already over before the await.
    bool completed = co_await tween;
    log->push_back((completed ? "completed " : "ended ") + std::to_string(Time::frameCount()));
  }
};

class TweensTest : public EngineTesting::EngineTest {
 protected:
  // The object is created without a parent, so its local and world positions agree. Tests can
  // therefore use world moves and still check localPosition.
  Transform* NewTransform(const char* name, Vector3 at = {}) {
    auto* go = GameObject::Create(name);
    go->transform()->SetLocalPosition(at);
    return go->transform();
  }
  int64_t Frame() const { return engine->clock.frameCount; }
};

// ---- timing ----

TEST_F(TweensTest, TweenAndWaitOfEqualLengthEndInTheSameFrameTweenFirst) {
  // Both clocks start in the same Update and have to end in the same frame, with the tween's
  // callback logged before the wait's. Awaiting code can then count on the tween's final value
  // being written.
  struct Case {
    double step;
    float duration;
  };
  // 1/20 s steps over 3 s is where a seconds accumulator ends late.
  for (Case c : {Case{0.01, 0.4f}, Case{0.05, 3.0f}, Case{1.0 / 60, 0.2f}, Case{0.03, 0.25f}}) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " duration " << c.duration);
    // Each case needs a fresh engine, since the expected frame is counted from frame 1 and a
    // reused clock would already be further on.
    TearDown();
    SetUp();
    auto* probe = GameObject::Create("P")->AddComponent<Probe>();
    std::vector<std::string> log;
    bool started = false;
    // Starting from Update rather than from the test body puts the start at frame 1's time, one
    // step in, which is why stepUs is added to the end time below.
    probe->onUpdate = [&] {
      if (started) return;
      started = true;
      Tweens::To(probe, &probe->value, 1, c.duration).OnComplete([&] {
        log.push_back("tween " + std::to_string(Frame()));
      });
      probe->StartRoutine(probe->WaitThen(c.duration, [&] { log.push_back("wait " + std::to_string(Frame())); }));
    };
    // The expected frame is worked out in whole microseconds, so the test itself adds no rounding
    // drift.
    const int64_t stepUs = Clock::ToMicros(c.step);
    const int64_t endUs = stepUs + Clock::ToMicros(c.duration);  // started in frame 1
    // Integer division rounded up: the end is noticed in the first frame at or past it. With a
    // 0.03 s step and 0.25 s, the end is at 280000 us, and (280000 + 29999) / 30000 gives frame
    // 10.
    const int64_t expected = (endUs + stepUs - 1) / stepUs;
    Frames(static_cast<int>(expected) + 2, c.step);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "tween " + std::to_string(expected));
    EXPECT_EQ(log[1], "wait " + std::to_string(expected));
    EXPECT_EQ(probe->value, 1.0f);
  }
}

TEST_F(TweensTest, DelayHoldsTheTweenAndItsStartValueIsReadWhenItBegins) {
  auto* probe = GameObject::Create("P")->AddComponent<Probe>();
  int done = 0;
  // The delay comes on top of the duration, so the end is at 0.25 + 0.5 = 0.75 s, which is frame
  // 75.
  Tweens::To(probe, &probe->value, 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f).OnComplete([&] { ++done; });
  Frames(10);
  EXPECT_EQ(probe->value, 0.0f) << "untouched while delayed";
  probe->value = 4;  // moved by someone else during the delay
  Frames(15);        // 0.25 s: begins here, from 4
  EXPECT_EQ(probe->value, 4.0f);
  Frames(25);  // half way
  // Half of the linear way from 4 to 10 is 7. Had the start value been read when the tween was
  // created, this would be 5.
  EXPECT_NEAR(probe->value, 7.0f, 1e-5f);
  Frames(24);
  EXPECT_EQ(done, 0);
  Frames(1);  // 0.75 s
  EXPECT_EQ(done, 1);
  EXPECT_EQ(probe->value, 10.0f);
}

TEST_F(TweensTest, TimeScaleZeroPausesGameTweensButNotRealTimeOnes) {
  auto* probe = GameObject::Create("P")->AddComponent<Probe>();
  float real = 0;
  Tweens::To(probe, &probe->value, 1, 0.5f).SetEase(Ease::Linear);
  // SetUpdate(true) puts this tween on real time. It shares the probe as target with the other one
  // but writes into a local, so the two can be compared under one time scale.
  Tweens::To(probe, &real, 1, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
  Frames(10);
  Time::SetTimeScale(0);
  Frames(20);
  // The scaled tween stands still after its first 10 frames, 0.1 of 0.5 s, while the real-time one
  // has run 30 frames, 0.3 of 0.5 s.
  EXPECT_NEAR(probe->value, 0.2f, 1e-6f);
  EXPECT_NEAR(real, 0.6f, 1e-6f);
  Time::SetTimeScale(1);
  Frames(20);
  EXPECT_EQ(real, 1.0f);
  EXPECT_NEAR(probe->value, 0.6f, 1e-6f);
  Frames(20);
  EXPECT_EQ(probe->value, 1.0f);
}

TEST_F(TweensTest, RealTimeDelaysIgnoreTheTimeScale) {
  auto* probe = GameObject::Create("P")->AddComponent<Probe>();
  int done = 0;
  Time::SetTimeScale(0);
  // Delay and duration both have to run on real time: 0.2 + 0.1 s is 30 frames even though game
  // time stands still.
  Tweens::To(probe, &probe->value, 1, 0.1f).SetDelay(0.2f).SetUpdate(true).OnComplete([&] { ++done; });
  Frames(29);
  EXPECT_EQ(done, 0);
  Frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(probe->value, 1.0f);
}

// ---- completing and killing ----

TEST_F(TweensTest, CompleteRunsCallbacksAtTheEndKillStopsWhereItIs) {
  Transform* a = NewTransform("A");
  Transform* b = NewTransform("B");
  std::vector<std::string> log;
  auto ha =
      Tweens::Move(a, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { log.push_back("a1"); }).OnComplete([&] {
        log.push_back("a2");
      });
  auto hb = Tweens::Move(b, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { log.push_back("b"); });
  Frames(50);
  // The return value counts the tweens completed. The end value and the callbacks are there as
  // soon as the call returns, with no frame in between.
  EXPECT_EQ(Tweens::Complete(a), 1);
  EXPECT_EQ(a->localPosition(), Vector3(10, 0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_FALSE(ha.IsActive());

  EXPECT_EQ(Tweens::Kill(b), 1);
  EXPECT_NEAR(b->localPosition().x, 5.0f, 1e-5f);
  Frames(100);
  EXPECT_NEAR(b->localPosition().x, 5.0f, 1e-5f) << "a killed tween writes no more";
  EXPECT_EQ(log.size(), 2u) << "and runs no callback";
  EXPECT_FALSE(hb.IsActive());
  hb.Complete();  // a stale handle does nothing
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweensTest, CompletingATweenStillInItsDelayJumpsToItsEnd) {
  Transform* t = NewTransform("T", {1, 1, 1});
  int done = 0;
  // Completing jumps past the delay and all the remaining loops at once, so the callback runs once
  // in total and not once for each of the three loops.
  Tweens::Scale(t, 0.5f, 1).SetDelay(1).SetLoops(3).OnComplete([&] { ++done; });
  Tweens::LocalMoveX(t, 9, 1).SetDelay(1).SetLoops(2, LoopType::Yoyo);
  Frames(10);
  EXPECT_EQ(Tweens::Complete(t), 2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(t->localScale(), Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(t->localPosition().x, 1.0f) << "an even yoyo ends where it started";
}

TEST_F(TweensTest, KillWithCompleteFinishesFiniteTweensAndStopsEndlessOnes) {
  Transform* t = NewTransform("T");
  int scaled = 0;
  Tweens::Scale(t, 2.0f, 1).OnComplete([&] { ++scaled; });
  // A loop count of -1 has no end. There is no final value to jump to, so Complete passes this
  // tween over and leaves it running.
  auto loop = Tweens::LocalMoveX(t, 5, 0.5f).SetLoops(-1, LoopType::Yoyo);
  Frames(10);
  EXPECT_EQ(Tweens::Complete(t), 1) << "the endless move cannot be completed";
  EXPECT_TRUE(loop.IsActive());
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));

  Tweens::Scale(t, 3.0f, 1).OnComplete([&] { ++scaled; });
  Frames(10);
  // The count covers both outcomes: the scale is finished with its callback, and the endless move
  // is stopped at its current position.
  EXPECT_EQ(Tweens::Kill(t, true), 2);
  EXPECT_EQ(scaled, 2);
  EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
  EXPECT_FALSE(loop.IsActive());
  float x = t->localPosition().x;
  Frames(10);
  EXPECT_EQ(t->localPosition().x, x);
  EXPECT_EQ(Tweens::TweenCount(t), 0);
}

TEST_F(TweensTest, EachNewHitCompletesThePreviousOneOfTheSameAttacker) {
  Transform* attacker = NewTransform("Attacker", {1, 2, 0});
  Transform* cam = NewTransform("Cam");
  std::vector<int> landed;
  // Killing with completion runs the previous jump's callback inside this call, before the new
  // jump exists. So hit(2) lands 1 and hit(3) lands 2.
  auto hit = [&](int n) {
    Tweens::Kill(attacker, true);
    // n is copied because the callback runs after hit has returned, when a reference to the
    // parameter would dangle. The other captures refer to locals of the test.
    Tweens::Jump(attacker, attacker->position(), 0, 1, 0.2f).SetEase(Ease::Linear).OnComplete([&, n] {
      Tweens::ShakePosition(cam, 0.15f, 0.1f, 30, 90, false, true, ShakeRandomnessMode::Full);
      landed.push_back(n);
    });
  };
  hit(1);
  hit(2);
  hit(3);
  EXPECT_EQ(landed, (std::vector<int>{1, 2})) << "earlier hits land the moment the next one starts";
  Frames(19);
  EXPECT_EQ(landed.size(), 2u);
  Frames(1);
  EXPECT_EQ(landed, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(attacker->localPosition(), Vector3(1, 2, 0)) << "a jump of height 0 to itself does not move";
  // The last shake starts in frame 20 and lasts 15 frames, so 20 more see it out.
  Frames(20);
  EXPECT_EQ(cam->localPosition(), Vector3(0, 0, 0)) << "three overlapping shakes leave the camera in place";
}

TEST_F(TweensTest, CompletingATargetFromACompletionThenStartingOnItIsSafe) {
  // Coins fly to an icon one after another; each arrival completes the
  // icon's running pulse and starts a new one.
  Transform* icon = NewTransform("Icon");
  auto* probe = GameObject::Create("P")->AddComponent<Probe>();
  int arrivals = 0;
  int pulses = 0;
  int spawned = 0;
  probe->onUpdate = [&] {
    // Coins start in frames 1, 6, 11, 16 and 21 and fly for 50 frames, so they arrive in frames
    // 51, 56, 61, 66 and 71.
    if (spawned == 5 || Frame() != 1 + spawned * 5) return;  // one coin every 0.05 s
    ++spawned;
    Transform* coin = NewTransform("Coin", {0, -5, 0});
    // coin is copied because it is a local of this Update call, while the callback runs 50 frames
    // later.
    Tweens::Move(coin, icon->position(), 0.5f).SetEase(Ease::InCubic).OnComplete([&, coin] {
      ++arrivals;
      // The pulse takes 0.5 s for its two loops but coins arrive every 0.05 s. Without completing
      // the running pulse first, the next one would start from a half-grown scale and the icon
      // would not come back to 1.
      Tweens::Complete(icon);
      Tweens::Scale(icon, 1.1f, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++pulses; });
      Object::Destroy(coin->gameObject());
    });
  };
  Frames(51);
  EXPECT_EQ(arrivals, 1);
  Frames(5);
  EXPECT_EQ(arrivals, 2);
  EXPECT_EQ(pulses, 1) << "the first pulse was completed by the second coin";
  EXPECT_EQ(icon->localScale(), Vector3(1.0f, 1.0f, 1.0f)) << "a completed two-loop yoyo is back at its start";
  // The last coin arrives in frame 71 and its pulse ends in frame 121, well before frame 156 where
  // this stops.
  Frames(100);
  EXPECT_EQ(arrivals, 5);
  EXPECT_EQ(pulses, 5);
  EXPECT_EQ(icon->localScale(), Vector3(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(engine->tweens().ActiveCount(), 0u);
}

TEST_F(TweensTest, TweensFinishingTogetherCompleteEachOtherOnlyOnce) {
  Transform* t = NewTransform("T");
  std::vector<std::string> log;
  // Both tweens reach their end in frame 10. The first one's callback completes the second from
  // within the step, and the step must not complete it again when its own turn comes.
  Tweens::LocalMoveX(t, 1, 0.1f).OnComplete([&] {
    log.push_back("first");
    Tweens::Complete(t);  // the second one finishes this frame too
    // Started after the Complete call, so that call does not touch it. It begins in frame 10 and
    // ends in frame 20.
    Tweens::LocalMoveY(t, 7, 0.1f).OnComplete([&] { log.push_back("third"); });
  });
  Tweens::Scale(t, 2.0f, 0.1f).OnComplete([&] { log.push_back("second"); });
  Frames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
  Frames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(t->localPosition(), Vector3(1, 7, 0));
}

TEST_F(TweensTest, SettersAndGettersMayStartAndKillTweens) {
  // User code inside a tween's getter or setter can grow the storage under
  // the running step, or stop the very tween it serves.
  auto* probe = GameObject::Create("P")->AddComponent<Probe>();
  // Sized once and not resized afterwards, because the tweens below hold the addresses of its
  // elements.
  std::vector<float> values(200);
  float v = 0;
  int done = 0;
  Tweens::To(
      probe,
      [&] {
        for (auto& x : values) Tweens::To(probe, &x, 1, 0.05f);
        return v;
      },
      [&](float x) {
        v = x;
        for (int i = 0; i < 50; ++i) Tweens::To(probe, &values[static_cast<size_t>(i)], 2, 0.05f);
      },
      1, 0.1f)
      .OnComplete([&] { ++done; });
  Transform* t = NewTransform("T");
  Tweens::To(
      t,
      [&] {
        // This kills the very tween that is asking for its start value. The step has to notice
        // that before it calls the setter or the callback, both of which would raise done.
        Tweens::Kill(t);
        return 0.0f;
      },
      [&](float) { ++done; }, 1, 0.1f)
      .OnComplete([&] { ++done; });
  Frames(10);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(done, 1) << "the tween killed by its own getter neither wrote nor completed";
  // The setter last runs in frame 10 and starts 0.05 s tweens there, so another 10 frames are
  // enough for the count to reach zero.
  Frames(10);
  EXPECT_EQ(engine->tweens().ActiveCount(), 0u);
}

TEST_F(TweensTest, ATweenOfADestroyedTargetDiesSilently) {
  auto* probe = GameObject::Create("P")->AddComponent<Probe>();
  auto* go = GameObject::Create("Moved");
  int done = 0;
  Tweens::Move(go->transform(), {3, 0, 0}, 0.2f).OnComplete([&] { ++done; });
  Tweens::To(probe, &probe->value, 1, 0.2f).OnComplete([&] { ++done; });  // writes into the probe
  Frames(5);
  Object::Destroy(go);
  Object::Destroy(probe->gameObject());
  Frames(30);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(engine->tweens().ActiveCount(), 0u);
  // Losing a target is an ordinary end for a tween, so nothing may be logged.
  EXPECT_TRUE(Debug::Captured().empty());
}

// A completion that destroys objects at once, inside the tween step: the
// tweens of those targets later in this pass must not write into them, and
// those earlier in it (already run this frame) must not write in the next.
TEST_F(TweensTest, TargetsDestroyedAtOnceInsideTheTweenStepAreNeverWrittenAgain) {
  auto* before = GameObject::Create("Before")->AddComponent<Probe>();
  auto* trigger = GameObject::Create("Trigger")->AddComponent<Probe>();
  auto* after = GameObject::Create("After")->AddComponent<Probe>();
  // The start order matters: when the trigger completes in frame 5, this tween has already run in
  // that pass and the one on After is still to come.
  Tweens::To(before, &before->value, 1, 1.0f);
  Tweens::To(trigger, &trigger->value, 1, 0.05f).OnComplete([&] {
    Object::DestroyImmediate(before->gameObject());
    Object::DestroyImmediate(after->gameObject());
  });
  Tweens::To(after, &after->value, 1, 1.0f);
  Frames(10);  // under the sanitiser a write into either is a use after free
  EXPECT_EQ(engine->tweens().ActiveCount(), 0u);
}

// ---- loops and start values ----

TEST_F(TweensTest, YoyoWithTwoLoopsReturnsToItsStartEndlessYoyoKeepsGoing) {
  Transform* t = NewTransform("T", {2, 0, 0});
  int done = 0;
  Tweens::LocalMoveX(t, 12, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
  Frames(25);
  EXPECT_EQ(t->localPosition().x, 12.0f);
  Frames(12);
  // 12 of 25 frames into the way back: 12 - 10 * 12 / 25 = 7.2.
  EXPECT_NEAR(t->localPosition().x, 7.2f, 1e-4f);
  Frames(13);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(t->localPosition().x, 2.0f);

  Transform* mover = NewTransform("Mover");
  auto endless = Tweens::LocalMove(mover, {0, 4, 0}, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  // 10.25 s / 0.5 s is 20.5 runs. Odd runs go out and even ones come back, and InOutSine is at one
  // half in the middle, so y is 2.
  Frames(1025);  // 10.25 s: half way out on the 21st run
  EXPECT_TRUE(endless.IsActive());
  EXPECT_NEAR(mover->localPosition().y, 2.0f, 1e-3f);
  Frames(25);  // there
  EXPECT_NEAR(mover->localPosition().y, 4.0f, 1e-4f);
  Frames(50);  // and back
  EXPECT_NEAR(mover->localPosition().y, 0.0f, 1e-4f);
}

TEST_F(TweensTest, RestartLoopsStartOverAndEndAtTheEnd) {
  auto* probe = GameObject::Create("P")->AddComponent<Probe>();
  Tweens::To(probe, &probe->value, 1, 0.1f).SetEase(Ease::Linear).SetLoops(3);
  Frames(15);
  // 0.15 s is the middle of the second loop and 0.25 s the middle of the third. Both give 0.5
  // because each loop starts over from 0.
  EXPECT_NEAR(probe->value, 0.5f, 1e-6f);
  Frames(10);
  EXPECT_NEAR(probe->value, 0.5f, 1e-6f);
  Frames(5);
  EXPECT_EQ(probe->value, 1.0f);
  EXPECT_FALSE(Tweens::IsTweening(probe));
}

TEST_F(TweensTest, FromStartsAtOnceAtTheGivenValue) {
  Transform* t = NewTransform("T", {1, 0, 0});
  Tweens::Scale(t, 1.0f, 0.5f).From(0.1f);
  EXPECT_EQ(t->localScale(), Vector3(0.1f, 0.1f, 0.1f)) << "applied before any frame";
  // From replaces the start value only. The end stays 600, so the linear middle at 25 frames is 0.
  Tweens::LocalMoveX(t, 600, 0.5f).SetEase(Ease::Linear).From(-600);
  EXPECT_EQ(t->localPosition().x, -600.0f);
  Frames(25);
  EXPECT_NEAR(t->localPosition().x, 0.0f, 1e-3f);
  Frames(25);
  EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(t->localPosition().x, 600.0f);

  // Without a value: from the end value back to the current one.
  Tweens::Move(t, {5, 5, 0}, 0.5f).From();
  // The jump to the end value is applied in the From call itself. The position held before it,
  // (600, 0, 0), becomes the end.
  EXPECT_EQ(t->localPosition(), Vector3(5, 5, 0));
  Frames(50);
  EXPECT_EQ(t->localPosition(), Vector3(600, 0, 0));
}

TEST_F(TweensTest, RelativeEndIsAnOffsetFromTheStart) {
  Transform* t = NewTransform("T", {0, 3, 0});
  // The given number is added to the start: 3 + 2.5 = 5.5.
  Tweens::MoveY(t, 2.5f, 0.4f).SetRelative();
  Frames(40);
  EXPECT_EQ(t->localPosition().y, 5.5f);
}

// ---- properties ----

TEST_F(TweensTest, JumpArcsAboveThePathAndLandsExactly) {
  Transform* t = NewTransform("T", {0.3f, 0.1f, 0});
  const Vector3 end{3.3f, -1.7f, 0.1f};
  Tweens::Jump(t, end, 2, 2, 0.7f).SetEase(Ease::Linear);
  Frames(17);  // about a quarter: the top of the first arc
  // The straight path is at 0.1 - 1.8 * 0.243, about -0.34, after 0.17 s. Two jumps in 0.7 s take
  // 0.35 s each and peak at 0.175 s, so the arc should add nearly its full height of 2 here.
  const float line = 0.1f + (-1.7f - 0.1f) * (0.17f / 0.7f);
  EXPECT_GT(t->localPosition().y, line + 1.9f);
  Frames(53);
  // Compared exactly, so the last step has to leave the end value itself, without rounding left
  // over from the arc.
  EXPECT_EQ(t->localPosition(), end);

  Transform* local = NewTransform("L", {1, 1, 1});
  Tweens::LocalJump(local, {-2.2f, 0.7f, 0}, 1, 3, 0.3f);
  Frames(30);
  EXPECT_EQ(local->localPosition(), Vector3(-2.2f, 0.7f, 0));
}

TEST_F(TweensTest, WorldMoveFollowsTheParent) {
  Transform* parent = NewTransform("Parent", {10, 0, 0});
  parent->SetLocalScale({2, 2, 1});
  auto* child = GameObject::Create("Child", parent)->transform();
  Tweens::Move(child, {14, 6, 0}, 0.2f);
  Frames(20);
  // The tween's end is a world position: (14 - 10) / 2 = 2 and 6 / 2 = 3 in the scaled parent's
  // space.
  EXPECT_NEAR(child->localPosition().x, 2.0f, 1e-5f);
  EXPECT_NEAR(child->localPosition().y, 3.0f, 1e-5f);
}

TEST_F(TweensTest, GenericTweensUseTheDefaultEase) {
  Color color = Color::White();
  Vector3 v;
  // A null target is accepted here because the getter and setter do all the access. No target's
  // destruction can end such a tween, so the captured locals must outlive its 100 frames.
  Tweens::To(
      nullptr, [&] { return color; }, [&](Color c) { color = c; }, Color(1, 0, 0, 0), 1);
  Tweens::To(
      nullptr, [&] { return v; }, [&](Vector3 x) { v = x; }, Vector3(4, 8, 0), 1);
  Frames(50);
  // OutQuad at half time is three quarters of the way.
  EXPECT_NEAR(color.g, 0.25f, 1e-5f);
  EXPECT_NEAR(color.a, 0.25f, 1e-5f);
  EXPECT_NEAR(v.y, 6.0f, 1e-5f);
  Frames(50);
  EXPECT_EQ(color, Color(1, 0, 0, 0));
  EXPECT_EQ(v, Vector3(4, 8, 0));
}

TEST_F(TweensTest, CounterShowsEachNewWholeNumberWithSeparators) {
  auto* label = GameObject::Create("Label");
  std::vector<std::string> texts;
  // The count rises by 15.1 a frame, so the first text is 990 + 15.1 cut to 1,005, and no two
  // frames show the same whole number.
  Tweens::Counter(label, 990, 2500, 1, [&](const std::string& s) { texts.push_back(s); }).SetEase(Ease::Linear);
  Frames(50);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "1,005");  // 10 ms in
  EXPECT_EQ(texts.back(), "1,745");
  Frames(50);
  EXPECT_EQ(texts.back(), "2,500");
  EXPECT_EQ(texts.size(), 100u) << "one text per frame, each a new number";

  // Stopped without completing, a counter keeps the number it showed.
  texts.clear();
  auto h = Tweens::Counter(label, 0, 100, 1, [&](const std::string& s) { texts.push_back(s); });
  Frames(10);
  Tweens::Kill(label);
  Frames(10);
  EXPECT_NE(texts.back(), "100");
  EXPECT_FALSE(h.IsActive());
}

// ---- shakes ----

TEST_F(TweensTest, AShakeReturnsItsTransformWhereAConcurrentMovePutIt) {
  Transform* t = NewTransform("Panel");
  Tweens::LocalMove(t, {100, 0, 0}, 0.5f).SetEase(Ease::Linear);
  Tweens::ShakePosition(t, 0.25f, 50, 50, 90, false, true, ShakeRandomnessMode::Full);
  float largest = 0;
  for (int i = 0; i < 25; ++i) {
    Frames(1);
    // The linear move covers 2 units a frame, so i = 0 gives 2 and i = 24 gives 50. What remains
    // after subtracting it is the shake's offset alone.
    const float moveX = 100.0f * static_cast<float>(i + 1) / 50;
    Vector3 offset = t->localPosition() - Vector3(moveX, 0, 0);
    largest = std::max(largest, offset.Magnitude());
    // The strength limits each axis by itself, so the offset's length may be greater than 50.
    EXPECT_LE(std::abs(offset.x), 50.0f + 1e-3f);
    EXPECT_LE(std::abs(offset.y), 50.0f + 1e-3f);
  }
  EXPECT_GT(largest, 10.0f) << "it did shake";
  EXPECT_NEAR(t->localPosition().x, 50.0f, 1e-4f) << "the shake is over half way through the move";
  EXPECT_EQ(t->localPosition().y, 0.0f);
  Frames(25);
  EXPECT_EQ(t->localPosition(), Vector3(100, 0, 0));
}

TEST_F(TweensTest, OverlappingShakesLeaveNoDisplacement) {
  Transform* still = NewTransform("Still", {3, 4, 0});
  Transform* moving = NewTransform("Moving");
  auto* probe = GameObject::Create("P")->AddComponent<Probe>();
  probe->onUpdate = [&] {
    // A second shake starts while the first runs, as panel shakes may.
    if (Frame() == 1 || Frame() == 12) {
      Tweens::ShakePosition(still, 0.25f, 75, 50);
      Tweens::ShakePosition(moving, 0.25f, Vector3(1, 2, 0), 30, 90, true, false, ShakeRandomnessMode::Harmonic);
    }
    if (Frame() == 5) Tweens::Move(moving, {-8, 8, 0}, 0.2f).SetEase(Ease::OutBounce);
  };
  // Frame 14 lies inside both shakes, which end in frames 26 and 37. The move runs from frame 5 to
  // 25, so frame 44 is past them all.
  Frames(14);
  EXPECT_NE(still->localPosition(), Vector3(3, 4, 0));
  Frames(30);
  EXPECT_EQ(still->localPosition(), Vector3(3, 4, 0));
  EXPECT_EQ(moving->localPosition(), Vector3(-8, 8, 0));
}

TEST_F(TweensTest, KillingAShakeTakesItsOffsetOff) {
  Transform* t = NewTransform("T", {1, 1, 0});
  auto first = Tweens::ShakePosition(t, 1, 20, 20);
  Tweens::ShakePosition(t, 1, 5, 20);
  Frames(7);
  // A shake must remove only its own offset when it is killed. Putting back a remembered position
  // would also wipe out the other shake's share.
  first.Kill();
  Vector3 afterKill = t->localPosition();
  // Up to 5 on each of two axes gives a length of at most 5 times the square root of 2, rounded up
  // slightly here.
  EXPECT_LE((afterKill - Vector3(1, 1, 0)).Magnitude(), 5.0f * 1.4143f) << "only the small shake's offset is left";
  Tweens::Kill(t);
  EXPECT_EQ(t->localPosition(), Vector3(1, 1, 0));
  Frames(5);
  EXPECT_EQ(t->localPosition(), Vector3(1, 1, 0));
}

TEST_F(TweensTest, ShakesRepeatWithTheSameSeed) {
  auto run = [&] {
    // Seeding again before each shake makes both runs draw the same random numbers. The positions
    // are then compared exactly, without a tolerance.
    engine->random().InitState(7);
    Transform* t = NewTransform("T");
    Tweens::ShakePosition(t, 0.3f, 10, 30);
    std::vector<float> xs;
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      xs.push_back(t->localPosition().x);
    }
    return xs;
  };
  auto a = run();
  auto b = run();
  EXPECT_EQ(a, b);
}

TEST_F(TweensTest, MissingTargetsAreLoggedAndGiveAnEmptyHandle) {
  // A failed start still returns a handle, and the chained setters must accept it, so callers need
  // no check between the calls.
  auto h = Tweens::Move(nullptr, {1, 1, 1}, 1).SetEase(Ease::Linear).OnComplete([] {});
  EXPECT_FALSE(h.IsActive());
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "Tweens::Move: no target"));
  Frames(1);
}

// ---- routines awaiting tweens ----

TEST_F(TweensTest, ARoutineAwaitingATweenResumesInItsLastFrameAfterItsCallbacks) {
  auto* probe = GameObject::Create("P")->AddComponent<Probe>();
  std::vector<std::string> log;
  bool started = false;
  probe->onUpdate = [&] {
    // exchange returns the old value, so only the first Update gets past this line.
    if (std::exchange(started, true)) return;
    auto tween = Tweens::To(probe, &probe->value, 1, 0.4f).OnComplete([&] {
      log.push_back("callback " + std::to_string(Frame()));
    });
    probe->StartRoutine(probe->AwaitTween(tween, &log));
  };
  Frames(45);
  // Started in frame 1: 0.4 s of 10 ms frames ends in frame 41.
  EXPECT_EQ(log, (std::vector<std::string>{"callback 41", "completed 41"}));
}

TEST_F(TweensTest, AKilledOrOrphanedTweenResumesItsRoutineToo) {
  struct Case {
    // One way of ending a tween early: its name for the trace, the action, the phase it runs in
    // and the log line the awaiting routine should leave.
    const char* what;
    std::function<void(TweenHandle, Transform*)> end;  // run from Update in frame 5
    bool fromLateUpdate;
    const char* expected;
  };
  const Case cases[] = {
      {"killed", [](TweenHandle h, Transform*) { h.Kill(); }, false, "ended 5"},
      {"completed early", [](TweenHandle h, Transform*) { h.Complete(); }, false, "completed 5"},
      {"killed with completion", [](TweenHandle h, Transform*) { h.Kill(true); }, false, "completed 5"},
      {"target killed", [](TweenHandle, Transform* t) { Tweens::Kill(t); }, false, "ended 5"},
      // Destroyed at the end of frame 5: the tween finds out in frame 6.
      {"target destroyed", [](TweenHandle, Transform* t) { Object::Destroy(t->gameObject()); }, false, "ended 6"},
      // After frame 5's routine step: the next one.
      {"killed in LateUpdate", [](TweenHandle h, Transform*) { h.Kill(); }, true, "ended 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // Runs the case's action once, in frame 5, either in Update or in LateUpdate. The phase
    // decides whether that frame's routine step is still to come.
    struct Ender : Behaviour {
      std::function<void()> act;
      bool late = false;
      void Update() override {
        if (!late && Time::frameCount() == 5) act();
      }
      void LateUpdate() override {
        if (late && Time::frameCount() == 5) act();
      }
    };
    auto* probe = GameObject::Create("P")->AddComponent<Probe>();
    Transform* moved = NewTransform("Moved");
    // Lasts 100 frames while the test runs 10, so only the case's action can end it.
    auto tween = Tweens::Move(moved, {1, 0, 0}, 1);
    auto* ender = GameObject::Create("E")->AddComponent<Ender>();
    ender->late = c.fromLateUpdate;
    // The handle and the transform are copied into the action. c can be a reference because the
    // cases array outlives the loop.
    ender->act = [&c, tween, moved] { c.end(tween, moved); };
    std::vector<std::string> log;
    probe->StartRoutine(probe->AwaitTween(tween, &log));
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{c.expected}));
  }
}

TEST_F(TweensTest, AwaitingAFinishedOrEmptyHandleResumesAtTheNextRoutineStep) {
  auto* probe = GameObject::Create("P")->AddComponent<Probe>();
  auto finished = Tweens::To(probe, &probe->value, 1, 0.01f);
  Frames(2);
  ASSERT_FALSE(finished.IsActive());
  std::vector<std::string> log;
  probe->StartRoutine(probe->AwaitTween(finished, &log));
  probe->StartRoutine(probe->AwaitTween(TweenHandle(), &log));
  EXPECT_TRUE(log.empty()) << "never inside the starting call";
  // From Update: this frame's routine step is still to come.
  bool started = false;
  probe->onUpdate = [&] {
    if (std::exchange(started, true)) return;
    probe->StartRoutine(probe->AwaitTween(finished, &log));
  };
  Frames(1);
  // The finished tween did complete, yet awaiting it afterwards gives "ended": a handle that is no
  // longer active reports false, just like an empty one. All three routines resume in frame 3,
  // whether started before it or in its Update.
  EXPECT_EQ(log, (std::vector<std::string>{"ended 3", "ended 3", "ended 3"}));
}

TEST_F(TweensTest, ARoutineStoppedWhileAwaitingNeverResumes) {
  auto* probe = GameObject::Create("P")->AddComponent<Probe>();
  Transform* moved = NewTransform("Moved");
  auto tween = Tweens::Move(moved, {1, 0, 0}, 0.1f);
  std::vector<std::string> log;
  auto routine = probe->StartRoutine(probe->AwaitTween(tween, &log));
  Frames(2);
  // The routine belongs to the probe and the tween to another object, so this stops the waiting
  // side only. The tween runs on to its end in frame 10 and must not resume the destroyed routine.
  Object::DestroyImmediate(probe->gameObject());
  EXPECT_FALSE(routine.IsRunning());
  Frames(20);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(log.empty());
}

}  // namespace
