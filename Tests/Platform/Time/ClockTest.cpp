/*
 * Checks that times held as whole microseconds stop at Clock::NEVER, or its negative, when a
 * length is too large. The first tests call the conversion, the addition and Advance directly. The
 * fixture then sends such lengths through routines, Invoke, Destroy and tweens, and steps frames
 * to see which of them end.
 */
#include "Time/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Core/Behaviour.h"
#include "Core/GameObject.h"
#include "Support/EngineTest.h"
#include "Time/Routine.h"
#include "Time/Time.h"
#include "Tween/Tweens.h"

using namespace Engine;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(ClockTest, DurationsSaturateInsteadOfWrapping) {
  struct Case {
    double seconds;
    int64_t micros;
  };
  // Seconds are multiplied by a million: 0.4 gives 400000. 1e13 seconds would be 1e19
  // microseconds, more than an int64_t holds, so the result is pinned at NEVER.
  const std::vector<Case> cases{
      {0.4, 400000},
      {-0.25, -250000},
      {1e12, 1000000000000000000},  // 31,700 years: still a length the
                                    // clocks count
      {1e13, Clock::NEVER},
      {1e30, Clock::NEVER},
      {1e300, Clock::NEVER},
      {INF, Clock::NEVER},
      {-1e300, -Clock::NEVER},
      {-INF, -Clock::NEVER},
  };
  for (const Case& c : cases) EXPECT_EQ(Clock::ToMicros(c.seconds), c.micros) << c.seconds;

  // Clearing first makes the count below cover the NaN conversion alone.
  Debug::ClearCaptured();
  EXPECT_EQ(Clock::ToMicros(NaN), 0);
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "A duration of NaN seconds is taken as 0"));
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 1u);

  EXPECT_EQ(Clock::After(5, Clock::NEVER), Clock::NEVER);
  // A plain sum would pass NEVER by 6; After has to stop there, or a far deadline would turn into
  // a past one.
  EXPECT_EQ(Clock::After(Clock::NEVER - 1, 7), Clock::NEVER);
  EXPECT_EQ(Clock::After(-5, -Clock::NEVER), -Clock::NEVER);
  EXPECT_EQ(Clock::After(100, -40), 60);
}

TEST(ClockTest, AHugeTimeScaleRunsGameTimeToItsEndAndNoFurther) {
  Clock clock;
  clock.timeScale = 1e30f;
  // One step of 10000 microseconds scaled by 1e30 overshoots at once. Unscaled time ignores the
  // scale and keeps counting.
  clock.Advance(10000);
  EXPECT_EQ(clock.timeUs, Clock::NEVER);
  clock.Advance(10000);
  EXPECT_EQ(clock.timeUs, Clock::NEVER);
  EXPECT_EQ(clock.unscaledTimeUs, 20000);
}

class Waiter : public Behaviour {
 public:
  std::vector<std::string> ended;
  Routine WaitFor(double seconds, std::string label) {
    co_await Wait(seconds);
    ended.push_back(std::move(label));
  }
};

class ClockDeadlineTest : public EngineTesting::EngineTest {};

// Whatever the length, a wait, a delayed call, a delayed destroy and a tween
// either end when they should or, past any reachable time, never; none
// wraps around into the past and ends at once.
TEST_F(ClockDeadlineTest, LengthsPastAnyReachableTimeNeverEndAndNanIsNoLength) {
  GameObject* go = GameObject::Create("Waiter");
  auto* w = go->AddComponent<Waiter>();
  const std::vector<double> never{1e30, 1e300, INF};
  for (double s : never) w->StartRoutine(w->WaitFor(s, "wait " + std::to_string(s)));
  w->StartRoutine(w->WaitFor(0.05, "short wait"));
  bool invoked = false;
  w->Invoke("far", 1e30f, [&] { invoked = true; });
  GameObject* doomed = GameObject::Create("Doomed");
  // Delays are floats: 1e300 seconds arrives as infinity.
  Object::Destroy(doomed, std::numeric_limits<float>::infinity());
  // Destroy with a delay leaves the object alive, so a reference can still be taken here and
  // tested after the frames.
  Ref<GameObject> doomedRef(doomed);
  Transform* t = GameObject::Create("Mover")->transform();
  bool tweenDone = false, delayedDone = false;
  Tweens::MoveX(t, 10.0f, std::numeric_limits<float>::infinity()).OnComplete([&] { tweenDone = true; });
  Tweens::MoveY(t, 10.0f, 0.01f).SetDelay(1e30f).OnComplete([&] { delayedDone = true; });
  Debug::ClearCaptured();
  w->StartRoutine(w->WaitFor(NaN, "nan wait"));

  Frames(100);
  // The NaN wait was started last but counts as zero length, so it ends before the 0.05 second
  // one.
  EXPECT_EQ(w->ended, (std::vector<std::string>{"nan wait", "short wait"}));
  EXPECT_FALSE(invoked);
  EXPECT_FALSE(doomedRef.IsEmpty());
  EXPECT_FALSE(tweenDone);
  EXPECT_FALSE(delayedDone);
  EXPECT_LT(t->localPosition().x, 1e-9f);  // a tween of forever barely moves
  EXPECT_FLOAT_EQ(t->localPosition().y, 0.0f);
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 1u);
}

}  // namespace
