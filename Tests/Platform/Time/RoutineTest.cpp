/*
 * Drives coroutine waits and delayed calls frame by frame and checks the exact frame, order and
 * owner state in which they resume. Timeline holds the routines under test and logs each step
 * together with the frame number. The fixture puts a fresh Timeline on a new object before each
 * test; a test then starts routines, advances with Frames, and compares the log. Frames steps 10
 * ms unless told otherwise.
 */
#include "Time/Routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "Core/Behaviour.h"
#include "Core/GameObject.h"
#include "Support/EngineTest.h"
#include "Time/Time.h"
#include "Tween/Tweens.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

class Timeline : public Behaviour {
 public:
  std::vector<std::string> events;
  std::vector<int64_t> frames;

  // Both vectors grow together, so frames[i] is the frame in which events[i] happened.
  void Mark(std::string e) {
    events.push_back(std::move(e));
    frames.push_back(Time::frameCount());
  }
  Routine WaitThenMark(double seconds, TimeKind kind, std::string label) {
    co_await WaitOn(kind, seconds);
    Mark(std::move(label));
  }
  Routine Child(std::string label) {
    Mark(label + ".in");
    co_await NextFrame();
    Mark(label + ".out");
  }
  // Awaiting Child directly, without StartRoutine, makes the parent wait until the child has
  // finished.
  Routine Parent() {
    Mark("parent.before");
    co_await Child("child");
    Mark("parent.after");
  }
  Routine Forever() {
    while (true) {
      co_await Wait(0.1);
      Mark("tick");
    }
  }
  // The condition is moved into the wait, while lambdas passed in by tests capture locals by
  // reference; those locals must outlive the frames that ask it.
  Routine Until(std::function<bool()> condition, std::string label) {
    co_await WaitUntil(std::move(condition));
    Mark(std::move(label));
  }
  Routine DeactivateSelf() {
    co_await NextFrame();
    gameObject()->SetActive(false);
    Mark("after deactivation");  // still runs: the routine ends at its next suspension
    co_await NextFrame();
    Mark("never");
  }
};

class RoutineTest : public EngineTesting::EngineTest {
 protected:
  Timeline* t = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    t = GameObject::Create("Timeline")->AddComponent<Timeline>();
  }
};

TEST_F(RoutineTest, WaitOfPointFourSecondsEndsAfterExactlyFortyFramesOfTenMilliseconds) {
  // 40 steps of 10 ms make 0.4 seconds. Frame 39 stands at 0.39, so a wait that ended early or a
  // frame late through rounding would fail here.
  t->StartRoutine(t->WaitThenMark(0.4, TimeKind::Game, "done"));
  Frames(39);
  EXPECT_TRUE(t->events.empty());
  Frames(1);
  EXPECT_THAT(t->events, ElementsAre("done"));
  EXPECT_EQ(t->frames[0], 40);
}

TEST_F(RoutineTest, ThreeSecondScriptAtOneTwentiethStepEndsAtThreeSecondsExactly) {
  t->StartRoutine(t->WaitThenMark(3.0, TimeKind::Game, "done"));
  Frames(59, 0.05);
  EXPECT_TRUE(t->events.empty());
  Frames(1, 0.05);
  ASSERT_EQ(t->events.size(), 1u);
  // The clock counts whole microseconds, so 60 steps of 50000 add up to exactly 3000000, with no
  // drift to allow for.
  EXPECT_EQ(engine->clock.timeUs, 3'000'000);
}

TEST_F(RoutineTest, ZeroDelayWaitNeverRunsInsideTheStartingCall) {
  t->StartRoutine(t->WaitThenMark(0, TimeKind::Game, "zero"));
  EXPECT_TRUE(t->events.empty());
  Frames(1);
  EXPECT_THAT(t->events, ElementsAre("zero"));
}

TEST_F(RoutineTest, GameTimeWaitsPauseAtTimeScaleZeroRealTimeWaitsDoNot) {
  Time::SetTimeScale(0);
  t->StartRoutine(t->WaitThenMark(0.1, TimeKind::Game, "game"));
  t->StartRoutine(t->WaitThenMark(0.1, TimeKind::Real, "real"));
  // Half a second of real time passes while game time stands still, so just the real wait of 0.1
  // seconds can end.
  Frames(50);
  EXPECT_THAT(t->events, ElementsAre("real"));
  Time::SetTimeScale(1);
  // The game wait still has its full 0.1 seconds to go, which is ten frames at scale 1.
  Frames(10);
  EXPECT_THAT(t->events, ElementsAre("real", "game"));
}

TEST_F(RoutineTest, NegativeTimeScaleClampsToZero) {
  Time::SetTimeScale(-2);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(RoutineTest, AwaitedChildRunsInsideItsParent) {
  t->StartRoutine(t->Parent());
  // StartRoutine runs the parent at once, through the child's first half, up to the first
  // suspension.
  EXPECT_THAT(t->events, ElementsAre("parent.before", "child.in"));
  Frames(1);
  // The parent goes on in the same frame in which its child ends; the await costs no extra frame.
  EXPECT_THAT(t->events, ElementsAre("parent.before", "child.in", "child.out", "parent.after"));
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsItsRoutinesForGood) {
  auto h = t->StartRoutine(t->Forever());
  // Ten frames reach 0.1 seconds, which is one tick.
  Frames(10);
  EXPECT_EQ(t->events.size(), 1u);
  t->gameObject()->SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  t->gameObject()->SetActive(true);
  // A routine that had merely been paused would add about ten ticks in this second.
  Frames(100);
  EXPECT_EQ(t->events.size(), 1u) << "re-activation does not resume a stopped routine";
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
  t->StartRoutine(t->DeactivateSelf());
  Frames(5);
  EXPECT_THAT(t->events, ElementsAre("after deactivation"));
}

TEST_F(RoutineTest, HandleStopAndDestroyedOwnerEndRoutines) {
  auto h = t->StartRoutine(t->Forever());
  // Stopped before its first tick at 0.1 seconds; the 20 frames that follow would otherwise log
  // two.
  h.Stop();
  Frames(20);
  EXPECT_TRUE(t->events.empty());
  t->StartRoutine(t->Forever());
  Object::Destroy(t->gameObject());
  Frames(20);  // nothing left to resume, nothing touches the dead owner
  EXPECT_EQ(engine->routines().PendingCount() <= 1, true);
}

TEST_F(RoutineTest, RoutineOnInactiveObjectIsNotStarted) {
  t->gameObject()->SetActive(false);
  auto h = t->StartRoutine(t->Forever());
  // The caller still gets a handle, and it reports that nothing is running.
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, EqualDeadlinesResumeInTheOrderTheyWereScheduled) {
  t->StartRoutine(t->WaitThenMark(0.05, TimeKind::Game, "first"));
  t->StartRoutine(t->WaitThenMark(0.05, TimeKind::Game, "second"));
  // At time scale 1 both clocks reach 0.05 in frame 5, so the order of starting also holds between
  // game and real waits.
  t->StartRoutine(t->WaitThenMark(0.05, TimeKind::Real, "third"));
  Frames(5);
  EXPECT_THAT(t->events, ElementsAre("first", "second", "third"));
}

TEST_F(RoutineTest, WaitUntilIsCheckedOncePerFrameFromTheNextFrameOn) {
  std::vector<int64_t> checks;
  t->StartRoutine(t->Until(
      [&] {
        checks.push_back(Time::frameCount());
        return Time::frameCount() >= 3;
      },
      "met"));
  t->StartRoutine(t->Until([] { return true; }, "at once"));
  EXPECT_TRUE(checks.empty()) << "not even checked inside the starting call";
  Frames(5);
  // Five frames pass but the condition is asked three times: once it returns true it is dropped.
  EXPECT_THAT(checks, ElementsAre(1, 2, 3));
  EXPECT_THAT(t->events, ElementsAre("at once", "met"));
  EXPECT_THAT(t->frames, ElementsAre(1, 3));
}

TEST_F(RoutineTest, WaitUntilSeesWhatTheFramesUpdatesAndTweenCompletionsDidFirst) {
  struct Setter : Behaviour {
    bool* flag = nullptr;
    void Update() override {
      // The flag is set in frame 4's Update and the routine resumes in frame 4 as well, which
      // shows that conditions are asked after the updates.
      if (Time::frameCount() == 4) *flag = true;
    }
  };
  bool updated = false, tweened = false;
  GameObject::Create("S")->AddComponent<Setter>()->flag = &updated;
  // 50 ms from frame 0: completes in frame 5's tween step.
  Tweens::To(
      t, [] { return 0.0f; }, [](float) {}, 1, 0.05f)
      .OnComplete([&] { tweened = true; });
  t->StartRoutine(t->Until([&] { return updated; }, "updated"));
  t->StartRoutine(t->Until([&] { return tweened; }, "tweened"));
  Frames(6);
  EXPECT_THAT(t->events, ElementsAre("updated", "tweened"));
  EXPECT_THAT(t->frames, ElementsAre(4, 5));
}

TEST_F(RoutineTest, WaitUntilStopsWithItsOwnerAndItsConditionIsNeverAskedAgain) {
  int asked = 0;
  t->StartRoutine(t->Until(
      [&] {
        ++asked;
        return false;
      },
      "never"));
  Frames(3);
  EXPECT_EQ(asked, 3);
  t->gameObject()->SetActive(false);
  Frames(3);
  EXPECT_EQ(asked, 3);
  t->gameObject()->SetActive(true);
  // Counting goes on from 3: one question in the next frame and one in the frame of the destroy
  // give 5. The first condition stays silent although its owner is active again.
  t->StartRoutine(t->Until(
      [&] {
        ++asked;
        return false;
      },
      "never"));
  Frames(1);
  Object::Destroy(t->gameObject());
  Frames(3);
  EXPECT_EQ(asked, 5) << "asked in the frame of the deferred destroy, then never";
  EXPECT_EQ(engine->routines().PendingCount(), 0u);
}

TEST_F(RoutineTest, AConditionThatThrowsStopsItsRoutineWithALoggedError) {
  // The exception must not escape from the frame loop; its text ends up in the logged error, and
  // the routine is removed, so nothing stays pending.
  t->StartRoutine(t->Until([]() -> bool { throw std::runtime_error("no enemies list"); }, "never"));
  Frames(3);
  EXPECT_TRUE(t->events.empty());
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "WaitUntil: the condition failed: no enemies list"));
  EXPECT_EQ(engine->routines().PendingCount(), 0u);
}

// ------------------------------------------------------------ delayed calls

class InvokeTest : public RoutineTest {};

TEST_F(InvokeTest, RepeatingCallWithDelayTwoAndRateOneRunsAtTwoThreeFour) {
  std::vector<int64_t> at;
  t->InvokeRepeating("Tick", 2.0f, 1.0f, [&] { at.push_back(engine->clock.timeUs); });
  // 4.5 seconds cover the delay of 2 and two repeats at a rate of 1; the next call would be due at
  // 5.
  Frames(450);
  EXPECT_THAT(at, ElementsAre(2'000'000, 3'000'000, 4'000'000));
  EXPECT_TRUE(t->IsInvoking("Tick"));
  t->CancelInvoke("Tick");
  EXPECT_FALSE(t->IsInvoking("Tick"));
  // Two more seconds would bring calls at 5 and 6 had the cancel not worked.
  Frames(200);
  EXPECT_EQ(at.size(), 3u);
}

TEST_F(InvokeTest, ZeroDelayCallRunsInALaterFrameNotInsideInvoke) {
  int calls = 0;
  t->Invoke("Now", 0.0f, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(t->IsInvoking("Now"));
  Frames(1);
  EXPECT_EQ(calls, 1);
  // A one-time call gives up its name once it has run.
  EXPECT_FALSE(t->IsInvoking("Now"));
}

TEST_F(InvokeTest, CallsSurviveDeactivationButNotDestruction) {
  int calls = 0;
  t->Invoke("Later", 0.1f, [&] { ++calls; });
  t->gameObject()->SetActive(false);
  // Unlike a routine, the delayed call is not tied to the active state: it runs at 0.1 seconds
  // with its object inactive.
  Frames(20);
  EXPECT_EQ(calls, 1);
  t->gameObject()->SetActive(true);
  t->Invoke("Later", 0.1f, [&] { ++calls; });
  Object::Destroy(t->gameObject());
  Frames(20);
  EXPECT_EQ(calls, 1);
}

TEST_F(InvokeTest, UnknownMethodNameIsLoggedAndIgnored) {
  // Without a callable the name itself has to be resolved; a failed lookup costs a logged error
  // and no call.
  t->Invoke(std::string("Missing"), 0.0f);
  Frames(2);
  EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Error, "Missing"));
}

}  // namespace
