/*
 * Checks that a text script of pointer events is parsed into a list and played into the engine's
 * input at the right frames. Each playing test sets the beforeInput hook before it runs frames;
 * the hook gives Feed the input, the frame number and the clock in microseconds, and the test then
 * reads the pointer state which that frame left. The expected frames rest on a clock that moves 10
 * ms a frame, so 0.05 seconds is frame 5. Object paths become positions through a resolver when
 * the event fires, and unusable lines or targets show up in the log.
 */
#include "Input/InputScript.h"

#include <gtest/gtest.h>

#include "Support/EngineTest.h"

using namespace Engine;

namespace {

class InputScriptTest : public EngineTesting::EngineTest {};

TEST_F(InputScriptTest, EventsFireInTheFrameWhoseClockReachesThem) {
  auto script = InputScript::Parse(
      "# a stroke\n"
      "0.05 down 100 200\n"
      "0.06 move 110 210   # trailing comment\n"
      "f9   up   120 220\n");
  ASSERT_EQ(script.Events().size(), 3u);
  // The hook holds the script by reference, because Feed carries its progress from frame to frame.
  // The script must therefore live as long as frames are run.
  engine->beforeInput = [&](int64_t frame, int64_t us) { script.Feed(engine->input(), frame, us); };
  // Four frames bring the clock to 0.04 s, one frame short of the first event.
  Frames(4);
  EXPECT_FALSE(engine->input().GetPointer());
  Frames(1);  // t = 0.05
  EXPECT_TRUE(engine->input().GetPointerDown());
  Frames(1);
  EXPECT_EQ(engine->input().pointerPosition().x, 110);
  Frames(3);  // frame 9
  EXPECT_TRUE(engine->input().GetPointerUp());
  EXPECT_EQ(engine->input().pointerPosition().y, 220);
  EXPECT_TRUE(script.Finished());
}

TEST_F(InputScriptTest, MalformedLinesAreLoggedWithTheirNumberAndSkipped) {
  auto script = InputScript::Parse("x down 1 2\n0.1 jump 1 2\n0.1 down 1\n0.2 tap Canvas/bPlay\n", "s.txt");
  // Three of the four lines are refused, each for a different reason, and parsing goes on after
  // each. The tap keeps its path as text, since parsing needs no resolver.
  ASSERT_EQ(script.Events().size(), 1u);
  EXPECT_EQ(script.Events()[0].targetPath, "Canvas/bPlay");
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "s.txt:1: 'x' is neither seconds nor f<frame>; line skipped"));
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "s.txt:2: unknown event 'jump'; line skipped"));
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "s.txt:3: position must be two numbers; line skipped"));
  // A number with no second number is a broken position, not a path to tap.
  auto half = InputScript::Parse("0.1 tap 360 oops\n", "s.txt");
  EXPECT_TRUE(half.Events().empty());
  // Three errors come from the first script and one from the second.
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 4u);
}

TEST_F(InputScriptTest, TimesBeyondAnyFrameNeverFireAndNonTimesAreRefused) {
  struct Case {
    const char* when;
    int firesAtFrame;   // 0: never within the run
    const char* error;  // refused: the logged reason
  };
  const Case cases[] = {
      {"0.03", 3, nullptr},
      {"0", 1, nullptr},
      {"1e-300", 1, nullptr},
      {"f4", 4, nullptr},
      {"1e30", 0, nullptr},
      {"9.3e12", 0, nullptr},  // just past what the microsecond clocks count
      {"inf", 0, nullptr},
      {"infinity", 0, nullptr},
      {"1e400", 0, nullptr},
      {"f99999999999999999999", 0, nullptr},
      {"nan", 0, "'nan' is not a number of seconds"},
      {"-nan", 0, "'-nan' is not a number of seconds"},
      {"-inf", 0, "'-inf' is before start-up"},
      {"-0.5", 0, "'-0.5' is before start-up"},
      {"f0", 0, "'f0' is neither seconds nor f<frame>"},
      {"f-2", 0, "'f-2' is neither seconds nor f<frame>"},
      {"f+2", 0, "'f+2' is neither seconds nor f<frame>"},
      {"finf", 0, "'finf' is neither seconds nor f<frame>"},
      {"1.5s", 0, "'1.5s' is neither seconds nor f<frame>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    // The old engine goes first, then SetUp provides a new one, so frames count from 1 again and
    // firesAtFrame can be compared directly.
    engine.reset();  // each case on a clock of its own
    SetUp();
    auto script = InputScript::Parse(std::string(c.when) + " tap 360 175\n", "s.txt");
    if (c.error) {
      EXPECT_TRUE(script.Events().empty());
      EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, fmt::format("s.txt:1: {}; line skipped", c.error)));
      continue;
    }
    // A time too large for the clock is still a valid event: it is kept without an error and just
    // stays unfired. The refused forms leave no event at all.
    ASSERT_EQ(script.Events().size(), 1u);
    EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 0u);
    engine->beforeInput = [&](int64_t frame, int64_t us) { script.Feed(engine->input(), frame, us); };
    int fired = 0;
    // Ten frames reach 0.1 s, past the latest case that fires (f4). The loop ends at the first
    // press, and fired stays 0 if none comes, which is what the table holds for such cases.
    for (int frame = 1; frame <= 10 && !fired; ++frame) {
      Frames(1);
      if (engine->input().GetPointerDown()) fired = frame;
    }
    EXPECT_EQ(fired, c.firesAtFrame);
  }
}

TEST_F(InputScriptTest, TapOnAPathUsesTheResolverAndLogsWhenNothingIsThere) {
  auto script = InputScript::Parse("f1 tap Menu/bPlay\nf2 tap Menu/bGone\n");
  script.SetResolver([](const std::string& path) -> std::optional<Vector2> {
    if (path == "Menu/bPlay") return Vector2{50, 60};
    return std::nullopt;
  });
  engine->beforeInput = [&](int64_t frame, int64_t us) { script.Feed(engine->input(), frame, us); };
  Frames(1);
  EXPECT_TRUE(engine->input().GetPointerDown());
  // A tap queues press and release together, so both edges show in the same frame.
  EXPECT_TRUE(engine->input().GetPointerUp());
  EXPECT_EQ(engine->input().pointerPosition().x, 50);
  Frames(1);
  EXPECT_FALSE(engine->input().GetPointerDown());
  // The event remembers its line in the script, so a failure at play time can still be traced to
  // the text.
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "Input script line 2: no object at 'Menu/bGone' to tap"));
}

// A stroke through objects: each point is where the object is when it fires.
TEST_F(InputScriptTest, DownMoveAndUpOnAPathFollowTheObject) {
  auto script = InputScript::Parse("f1 down Dot\nf2 move Dot\nf3 move Gone\nf4 up Dot\n");
  ASSERT_EQ(script.Events().size(), 4u);
  Vector2 dot{10, 20};
  // Capturing dot by reference lets the test move the object between frames; a position fixed at
  // parse time would fail the second check.
  script.SetResolver([&](const std::string& path) -> std::optional<Vector2> {
    if (path == "Dot") return dot;
    return std::nullopt;
  });
  engine->beforeInput = [&](int64_t frame, int64_t us) { script.Feed(engine->input(), frame, us); };
  Frames(1);
  EXPECT_TRUE(engine->input().GetPointerDown());
  EXPECT_EQ(engine->input().pointerPosition(), Vector2(10, 20));
  dot = {30, 40};
  Frames(1);
  EXPECT_EQ(engine->input().pointerPosition(), Vector2(30, 40));
  Frames(1);
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "Input script line 3: no object at 'Gone' to touch"));
  EXPECT_EQ(engine->input().pointerPosition(), Vector2(30, 40)) << "the skipped move leaves the pointer";
  Frames(1);
  EXPECT_TRUE(engine->input().GetPointerUp());
}

TEST_F(InputScriptTest, MissingFileGivesAnEmptyScript) {
  auto script = InputScript::Load("/nonexistent/input.txt");
  EXPECT_TRUE(script.Events().empty());
  EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Error, "/nonexistent/input.txt"));
}

}  // namespace
