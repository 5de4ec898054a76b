/*
 * Feeds argument lists to the command-line parser and checks what comes back: whether to run, the
 * exit code, the printed text and the parsed fields. The tests go through one helper that parses
 * into a fresh object and captures both output streams, so no state passes from case to case. Most
 * tests walk a table in which a row gives either an accepted value or the exact error line.
 * Refusals are compared as whole strings, so rewording a message in the parser means changing the
 * table here too.
 */
#include "Frame/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "App/Application.h"

namespace {

using InkDojo::CommandLine;
using testing::HasSubstr;

// The exit code starts at -1, so the 0 that the help test expects can only have been set by Parse.
struct Parsed {
  bool run = false;
  int exitCode = -1;
  std::string out, err;
  CommandLine args;
};

// Parse writes to string streams rather than the console, and their text is copied out once it
// returns.
Parsed ParseArgs(const std::vector<std::string>& args) {
  Parsed p;
  std::ostringstream out, err;
  p.run = p.args.Parse(args, p.exitCode, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(CommandLineTest, StepsTheClocksCannotHonourAreRefusedWithTheReason) {
  struct Case {
    const char* text;
    // Zero can stand for a refusal because a step of 0 is itself refused, so no accepted row needs
    // it.
    int64_t stepUs;  // 0: refused
    const char* error;
  };
  // Accepted steps are rounded to whole microseconds: 0.0166667 s is 16666.7, stored as 16667,
  // where cutting off would give 16666. The last accepted row, 333333, is the longest step, so
  // 0.34 (340000) is over. 1e-400 is too small for a double and would read as 0, yet it must be
  // called shorter than the tick, not zero. 1e300 s would overflow an int64_t of microseconds and
  // must still get the plain "longer than" line.
  const Case cases[] = {
      {"0.01", 10000, ""},
      {"0.0166667", 16667, ""},
      {"0.000001", 1, ""},
      {"0.333333", 333333, ""},
      {"abc", 0, "--dt abc: not a number"},
      {"0.5s", 0, "--dt 0.5s: not a number"},
      {"", 0, "--dt : not a number"},
      {"nan", 0, "--dt nan: not a number"},
      {"-nan", 0, "--dt -nan: not a number"},
      {"0", 0, "--dt 0: a step must be longer than 0 s"},
      {"-0.01", 0, "--dt -0.01: a step must be longer than 0 s"},
      {"1e-9", 0, "--dt 1e-9: shorter than the clocks' tick of 1 microsecond, so time would stand still"},
      {"1e-400", 0, "--dt 1e-400: shorter than the clocks' tick of 1 microsecond, so time would stand still"},
      {"0.34", 0, "--dt 0.34: longer than a frame may last (0.333333 s)"},
      {"1e300", 0, "--dt 1e300: longer than a frame may last (0.333333 s)"},
      {"inf", 0, "--dt inf: longer than a frame may last (0.333333 s)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Parsed p = ParseArgs({"--headless", "--dt", c.text});
    if (c.stepUs > 0) {
      EXPECT_TRUE(p.run) << p.err;
      EXPECT_EQ(p.args.stepUs, c.stepUs);
    } else {
      EXPECT_FALSE(p.run);
      EXPECT_EQ(p.exitCode, CommandLine::USAGE_ERROR);
      // The whole error text is compared, so a second line or a missing line end fails as well.
      EXPECT_EQ(p.err, std::string(c.error) + "\n");
    }
  }
  // 1/60 s is 16666.67 microseconds, which rounds up to 16667.
  EXPECT_EQ(ParseArgs({"--headless"}).args.stepUs, 16667) << "1/60 s unless given";
}

TEST(CommandLineTest, FrameRequestsAreFrameColonFile) {
  struct Case {
    const char* request;
    // Frames count from 1, which leaves 0 free to mark a refused row.
    int64_t frame;  // 0: refused
    const char* path;
  };
  // The part before the first colon must be bare digits: a sign or a leading space is refused,
  // although the usual C number readers would take "+3" and " 3". "60:" fails for its empty file
  // name and "shot.png" for having no colon.
  const Case cases[] = {{"60:shot.png", 60, "shot.png"},
                        {"1:dir/a:b.png", 1, "dir/a:b.png"},  // the first colon splits
                        {"0:shot.png", 0, ""},
                        {"-3:shot.png", 0, ""},
                        {"+3:shot.png", 0, ""},
                        {" 3:shot.png", 0, ""},
                        {"x:shot.png", 0, ""},
                        {"60:", 0, ""},
                        {"shot.png", 0, ""}};
  for (const Case& c : cases) {
    for (const char* option : {"--screenshot", "--dump-scene"}) {
      SCOPED_TRACE(std::string(option) + " " + c.request);
      Parsed p = ParseArgs({"--headless", option, c.request});
      // Both options share one syntax but fill different maps: screenshots stay on the command
      // line object, scene dumps go to its launcher part. The reference is only good while p
      // lives, which is until the end of this loop pass.
      const auto& requests =
          std::string(option) == "--screenshot" ? p.args.screenshotRequests : p.args.launcher.dumpScenes;
      if (c.frame > 0) {
        ASSERT_TRUE(p.run) << p.err;
        // Comparing the whole map also proves that one request leaves exactly one entry.
        EXPECT_EQ(requests, (std::map<int64_t, std::string>{{c.frame, c.path}}));
      } else {
        EXPECT_FALSE(p.run);
        EXPECT_EQ(p.exitCode, CommandLine::USAGE_ERROR);
        // The two messages differ only in the file shape they ask for, since a screenshot is a
        // PNG.
        const char* shape = std::string(option) == "--screenshot" ? "FRAME:FILE.png" : "FRAME:FILE";
        EXPECT_EQ(p.err, fmt::format("{} wants {} with FRAME >= 1, got '{}'\n", option, shape, c.request));
      }
    }
  }
  // Twenty nines are well formed but beyond int64_t, whose largest value has 19 digits. That gets
  // a message of its own instead of the one about the FRAME:FILE shape.
  Parsed huge = ParseArgs({"--headless", "--screenshot", "99999999999999999999:a.png"});
  EXPECT_FALSE(huge.run);
  EXPECT_EQ(huge.err, "--screenshot 99999999999999999999:a.png: frame number too large\n");
}

TEST(CommandLineTest, EachRefusedValueGetsOneLineNamingOptionValueAndWhy) {
  namespace fs = std::filesystem;
  // The file and folder checks look at the real disk, so one path here has to exist as a file and
  // the other must not exist.
  const fs::path file = fs::path(testing::TempDir()) / "inkdojo-commandline-file.txt";
  // The unnamed stream is closed at the end of this statement, so the file is complete before any
  // parsing starts.
  std::ofstream(file) << "not a folder";
  const fs::path missing = fs::path(testing::TempDir()) / "inkdojo-no-such-script.txt";
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Syntax and range are told apart: 1e30 is not a whole number because of its form, while twenty
  // nines are a whole number that is too large. The seed's limit is the largest uint64_t, and the
  // stage count's is the largest 32-bit int. A value given as --autoplay=1.5 is still reported
  // with a space, like the others. The last rows refuse options that are sound alone but not
  // together.
  const Case cases[] = {
      {{"--frames", "abc"}, "--frames abc: not a whole number"},
      {{"--frames", "1.5"}, "--frames 1.5: not a whole number"},
      {{"--frames", "-1"}, "--frames -1: must be 0 or more"},
      {{"--frames", "1e30"}, "--frames 1e30: not a whole number"},
      {{"--frames", "99999999999999999999"}, "--frames 99999999999999999999: too large"},
      {{"--width", "0"}, "--width 0: must be from 1 to 8192"},
      {{"--height", "wide"}, "--height wide: not a whole number"},
      {{"--seed", "-1"}, "--seed -1: not a whole number of 0 or more"},
      {{"--seed", "99999999999999999999"}, "--seed 99999999999999999999: too large (at most 18446744073709551615)"},
      {{"--data-dir", file.string()}, "--data-dir " + file.string() + ": is a file, not a folder"},
      {{"--input", missing.string()}, "--input " + missing.string() + ": no such file"},
      {{"--input", testing::TempDir()}, "--input " + testing::TempDir() + ": is not a file"},
      {{"--scene", ""}, "--scene wants the name of a scene under Scenes/, such as Demo"},
      {{"--demo", "--scene", "Gallery"}, "--demo is short for --scene Demo: give one of them"},
      {{"--autoplay=1.5"}, "--autoplay 1.5: the skill must be from 0 to 1"},
      {{"--autoplay=-0.1"}, "--autoplay -0.1: the skill must be from 0 to 1"},
      {{"--autoplay=good"}, "--autoplay good: the skill is not a number"},
      {{"--autoplay=nan"}, "--autoplay nan: the skill is not a number"},
      {{"--autoplay", "--demo"}, "--autoplay plays the game: it cannot be given with --scene or --demo"},
      {{"--stages", "3"}, "--stages counts the stages the autoplay wins: give --autoplay with it"},
      {{"--autoplay", "--stages", "0"}, "--stages 0: must be from 1 to 2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::vector<std::string> args{"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Parsed p = ParseArgs(args);
    EXPECT_FALSE(p.run);
    EXPECT_EQ(p.exitCode, CommandLine::USAGE_ERROR);
    EXPECT_EQ(p.err, c.error + "\n");
  }
  // The loop above uses only EXPECT checks, which do not leave the test, so the file is removed
  // even after a failed case.
  fs::remove(file);
}

TEST(CommandLineTest, AcceptedValuesReachTheRunAndTheLauncher) {
  // The seed is the largest uint64_t, so a parser going through a signed type would lose it. Width
  // and height differ so that a swap would show.
  Parsed p = ParseArgs({"--headless", "--frames", "30", "--seed", "18446744073709551615", "--width", "1280", "--height",
                        "720", "--scene", "Gallery", "--strict", "--dump-prefs"});
  ASSERT_TRUE(p.run) << p.err;
  EXPECT_TRUE(p.args.headless);
  EXPECT_TRUE(p.args.strict);
  EXPECT_EQ(p.args.frames, 30);
  EXPECT_EQ(p.args.width, 1280);
  EXPECT_EQ(p.args.height, 720);
  EXPECT_EQ(p.args.launcher.seed, std::optional<uint64_t>(18446744073709551615u));
  EXPECT_EQ(p.args.launcher.scene, "Gallery");
  EXPECT_EQ(p.args.launcher.dumpPrefs, std::optional<std::string>("-")) << "no file: stdout";
  // --demo ends up in the same field as --scene, which is why giving both is refused.
  EXPECT_EQ(ParseArgs({"--demo"}).args.launcher.scene, "Demo");
  EXPECT_EQ(ParseArgs({}).args.launcher.scene, "") << "the game";
}

TEST(CommandLineTest, AutoplayTakesAnOptionalSkillAndStagesBoundTheRun) {
  struct Case {
    std::vector<std::string> args;
    std::optional<float> skill;
    int stages;
    int64_t frames;
  };
  // Bare --autoplay means a skill of 0.9, and an option following it is not taken for the skill.
  // In the fifth row --frames wins over the budget worked out from the stages. For three stages at
  // the default step that budget is 3600000000 / 16667, cut to 215995 frames; at 0.02 s one stage
  // gets 1200 / 0.02 = 60000. The 3LL keeps the product in 64 bits, as 3.6 billion does not fit an
  // int.
  const Case cases[] = {
      {{"--headless"}, std::nullopt, 0, 0},
      {{"--headless", "--autoplay"}, 0.9f, 0, 0},
      {{"--headless", "--autoplay=0.3"}, 0.3f, 0, 0},
      {{"--headless", "--autoplay", "0"}, 0.0f, 0, 0},
      {{"--headless", "--autoplay=1", "--stages", "2", "--frames", "500"}, 1.0f, 2, 500},
      // Without --frames, twenty minutes of play per stage at the step given.
      {{"--headless", "--autoplay", "--stages", "3"}, 0.9f, 3, 3LL * 1200 * 1000000 / 16667},
      {{"--headless", "--autoplay", "--stages", "1", "--dt", "0.02"}, 0.9f, 1, 60000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Parsed p = ParseArgs(c.args);
    ASSERT_TRUE(p.run) << p.err;
    // An empty optional means no autoplay at all, which differs from autoplay with a skill of 0.
    EXPECT_EQ(p.args.launcher.autoplaySkill, c.skill);
    EXPECT_EQ(p.args.launcher.autoplayStages, c.stages);
    EXPECT_EQ(p.args.frames, c.frames);
  }
}

TEST(CommandLineTest, HelpListsEveryOptionAndTheDefaultDataFolder) {
  Parsed p = ParseArgs({"--help"});
  // Help succeeds, with status 0, but still must not start a run, so callers need both values.
  EXPECT_FALSE(p.run);
  EXPECT_EQ(p.exitCode, 0);
  for (const char* option :
       {"--headless",   "--frames",     "--dt",         "--seed",     "--data-dir", "--input",     "--trace",
        "--dump-prefs", "--dump-scene", "--screenshot", "--width",    "--height",   "--resources", "--scene",
        "--demo",       "--strict",     "--dev",        "--autoplay", "--stages",   "--help"})
    EXPECT_THAT(p.out, HasSubstr(option));
  // The folder is asked of the application instead of being spelled out, because it can differ
  // between machines.
  EXPECT_THAT(p.out, HasSubstr("(default: " + Engine::Application::DefaultDataPath() + ")"));
  EXPECT_THAT(p.out, HasSubstr("Exit status"));
  Parsed unknown = ParseArgs({"--fly"});
  EXPECT_FALSE(unknown.run);
  EXPECT_EQ(unknown.exitCode, CommandLine::USAGE_ERROR);
}

}  // namespace
