#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "Frame/GameLauncher.h"

namespace InkDojo {

// What the inkdojo program was asked to do, read and checked from its command
// line before anything else runs. A value that cannot be honoured is refused
// with a sentence naming the option, the value and why; nothing is clamped
// behind the user's back.
class CommandLine {
 public:
  // Exit status of a command line that was refused.
  static constexpr int USAGE_ERROR = 2;
  static constexpr int HEADLESS_WIDTH = 720;
  static constexpr int HEADLESS_HEIGHT = 1280;
  static constexpr int64_t HEADLESS_FRAMES = 120;
  static constexpr int MAX_SIDE = 8192;
  static constexpr const char* DEFAULT_SKILL = "0.9";
  // Headless, --stages without --frames bounds the run at this much play per stage.
  static constexpr double STAGE_SECONDS = 1200;

  bool headless = false;
  bool strict = false;
  // Check the content under the resource folder instead of running the game.
  bool checkContent = false;
  // 0: headless runs HEADLESS_FRAMES, a window runs until it is closed.
  int64_t frames = 0;
  int64_t stepUs = 16667;  // --dt, already in the clocks' microseconds
  int width = 0;           // 0: headless 720 x 1280, a window fits the display
  int height = 0;
  std::map<int64_t, std::string> screenshotRequests;  // frame -> PNG file
  GameLauncher::Options launcher;

  // Reads argv. True when the program should run; false when it should exit
  // with `exitCode` (0 after --help), the reason or the help already written
  // to `err` or `out`.
  bool Parse(const std::vector<std::string>& args, int& exitCode, std::ostream& out, std::ostream& err);
  bool Parse(int argc, const char* const* argv, int& exitCode);

  // The checks behind the options, each false with `error` set.
  // Seconds of one fixed step: at least the clocks' tick of 1 microsecond, at
  // most the longest frame the clocks take.
  static bool ParseStep(const std::string& text, int64_t& stepUs, std::string& error);
  // FRAME:FILE with FRAME >= 1; the first colon splits.
  static bool ParseFrameFile(const std::string& option, const std::string& request, int64_t& frame, std::string& file,
                             std::string& error);
  // A skill from 0 to 1.
  static bool ParseSkill(const std::string& text, float& skill, std::string& error);
  static bool ParseWhole(const std::string& option, const std::string& text, int64_t min, int64_t max, int64_t& value,
                         std::string& error);
};

}  // namespace InkDojo
