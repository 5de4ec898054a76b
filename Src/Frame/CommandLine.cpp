/*
 * Turns the program's arguments into checked settings, or into an exit status with a message. The
 * parser library collects the numeric options as plain text first; once it succeeds, the static
 * checks convert each text and word the refusal themselves. Options given without a value fall
 * back to a default, and some options are refused or completed depending on others, so the order
 * of the steps after parsing matters. Settings are stored as they are accepted, so after a refusal
 * the object may hold some of them and only the exit code is of use.
 */
#include "Frame/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>

#include <fmt/format.h>

#include "App/Application.h"
#include "Time/Clock.h"

namespace InkDojo {

namespace {

constexpr const char* FOOTER =
    "Paths are taken from the folder the program is started in.\n"
    "Exit status: 0 done; 1 the run failed (the data folder is in use, the game could not start, a dump or\n"
    "screenshot was not written, or an error was logged under --strict); 2 the command line was refused.\n"
    "With --check-content: 0 the content is sound; 1 problems were found, one line each on stdout.";

// The strto functions skip leading white space, so " 5" would otherwise pass as a number. The cast
// is needed because isspace is undefined for negative char values.
bool StartsWithSpace(const std::string& text) {
  return !text.empty() && std::isspace(static_cast<unsigned char>(text.front()));
}

}  // namespace

bool CommandLine::ParseStep(const std::string& text, int64_t& stepUs, std::string& error) {
  // strtod sets errno on a range error but does not clear it on success, so a stale value would be
  // misread below.
  errno = 0;
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  // ERANGE is set for values too large and too small alike; the magnitude tells them apart.
  // "1e-400" may come back as 0, and this flag sends it to the message about the clock tick
  // instead of the one about steps of 0 or less.
  const bool underflow = errno == ERANGE && std::fabs(seconds) < 1;
  // The number must use up the whole text, so "0.01s" is refused. "nan" does use it up and needs
  // its own test, since NaN compares false in every range check below.
  if (text.empty() || StartsWithSpace(text) || end != text.c_str() + text.size() || std::isnan(seconds)) {
    error = fmt::format("--dt {}: not a number", text);
    return false;
  }
  const double longest = Engine::Clock::ToSeconds(Engine::Clock::MAX_REAL_DELTA_US);
  if (seconds <= 0 && !underflow) {
    error = fmt::format("--dt {}: a step must be longer than 0 s", text);
    return false;
  }
  // Below one tick the step rounds to nothing and the game never moves on.
  if (seconds < 1e-6) {
    error = fmt::format("--dt {}: shorter than the clocks' tick of 1 microsecond, so time would stand still", text);
    return false;
  }
  // The clocks cut a longer frame to this, so the step asked for would not be the step run.
  if (seconds > longest) {
    error = fmt::format("--dt {}: longer than a frame may last ({:.6f} s)", text, longest);
    return false;
  }
  stepUs = Engine::Clock::ToMicros(seconds);
  return true;
}

// Works without errno: an overflowing value comes back huge and fails the range test, and one that
// underflows is as good as 0. Both 0 and 1 are accepted.
bool CommandLine::ParseSkill(const std::string& text, float& skill, std::string& error) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || StartsWithSpace(text) || end != text.c_str() + text.size() || std::isnan(value)) {
    error = fmt::format("--autoplay {}: the skill is not a number", text);
    return false;
  }
  if (value < 0 || value > 1) {
    error = fmt::format("--autoplay {}: the skill must be from 0 to 1", text);
    return false;
  }
  skill = static_cast<float>(value);
  return true;
}

// Both bounds are inclusive, and `value` is written only on success.
bool CommandLine::ParseWhole(const std::string& option, const std::string& text, int64_t min, int64_t max,
                             int64_t& value, std::string& error) {
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || StartsWithSpace(text) || end != text.c_str() + text.size()) {
    error = fmt::format("{} {}: not a whole number", option, text);
    return false;
  }
  // strtoll clamps an overflowing number to the largest or smallest value. With `max` at the int64
  // limit the clamped number would pass as in range, so ERANGE is tested as well.
  if (errno == ERANGE || n < min || n > max) {
    error = max == std::numeric_limits<int64_t>::max()
                ? fmt::format("{} {}: must be {} or more", option, text, min)
                : fmt::format("{} {}: must be from {} to {}", option, text, min, max);
    // Replaces the range message, because "must be 0 or more" would make no sense for a number
    // with thirty digits.
    if (errno == ERANGE && n > 0) error = fmt::format("{} {}: too large", option, text);
    return false;
  }
  value = n;
  return true;
}

// "12:out/a.png" gives frame 12 and the file "out/a.png".
bool CommandLine::ParseFrameFile(const std::string& option, const std::string& request, int64_t& frame,
                                 std::string& file, std::string& error) {
  const char* shape = option == "--screenshot" ? "FRAME:FILE.png" : "FRAME:FILE";
  const auto colon = request.find(':');
  errno = 0;
  char* end = nullptr;
  const long long n = colon == std::string::npos ? 0 : std::strtoll(request.c_str(), &end, 10);
  // The missing colon is tested first, so `end` is not compared while null and front() is not
  // called on an empty request. The digit test refuses " 5:a" and "+5:a", which strtoll would
  // take.
  if (colon == std::string::npos || colon == 0 || end != request.c_str() + colon || n < 1 ||
      colon + 1 == request.size() || !std::isdigit(static_cast<unsigned char>(request.front()))) {
    error = fmt::format("{} wants {} with FRAME >= 1, got '{}'", option, shape, request);
    return false;
  }
  // A clamped frame number is still 1 or more and passes the shape test above, so the overflow is
  // caught here.
  if (errno == ERANGE) {
    error = fmt::format("{} {}: frame number too large", option, request);
    return false;
  }
  frame = n;
  file = request.substr(colon + 1);
  return true;
}

// Drops argv[0], the program's own name; the other overload puts one back for the library.
bool CommandLine::Parse(int argc, const char* const* argv, int& exitCode) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args, exitCode, std::cout, std::cerr);
}

bool CommandLine::Parse(const std::vector<std::string>& args, int& exitCode, std::ostream& out, std::ostream& err) {
  CLI::App app{"Ink Dojo: a portrait, one-finger fighting game", "inkdojo"};
  app.footer(FOOTER);
  bool demo = false;
  // Taken as text so that the checks of this class, not the library's converters, decide what is
  // valid and word the refusal.
  std::string framesText, stepText, seedText, widthText, heightText, dumpPrefs, scene;
  std::vector<std::string> screenshots, sceneDumps;
  app.add_flag("--headless", headless, "Run the same game without a window (no display needed)");
  auto* framesOption =
      app.add_option("--frames", framesText, "Stop after N frames (headless: 120 unless given)")->type_name("N");
  auto* stepOption =
      app.add_option("--dt", stepText, "Fixed step of a headless frame, 0.000001 to 0.333333 (default 1/60)")
          ->type_name("SECONDS");
  auto* seedOption =
      app.add_option("--seed", seedText, "Seed of the game's random source (same seed and input, same game)")
          ->type_name("N");
  app.add_option("--data-dir", launcher.dataDir,
                 fmt::format("Folder of the stored progress, the log and the records, used by one copy at a time "
                             "(default: {})",
                             Engine::Application::DefaultDataPath()))
      ->type_name("DIR");
  app.add_option("--input", launcher.inputScript, "Script of timed pointer events and taps on UI paths")
      ->type_name("SCRIPT");
  app.add_option("--trace", launcher.tracePath, "Write JSON lines (states, hub reports, events, log lines) to FILE")
      ->type_name("FILE");
  // The value is optional: a bare option leaves the text empty, which is turned into "-" for
  // stdout at the end.
  auto* dumpPrefsOption = app.add_option("--dump-prefs", dumpPrefs,
                                         "At exit, write every stored key and value as JSON to FILE (- : stdout)")
                              ->expected(0, 1)
                              ->type_name("[FILE]");
  app.add_option("--dump-scene", sceneDumps, "FRAME:FILE: write the state of every object after frame FRAME")
      ->type_name("FRAME:FILE");
  app.add_option("--screenshot", screenshots, "FRAME:FILE.png: save frame FRAME as a PNG (repeatable)")
      ->type_name("FRAME:FILE.png");
  auto* widthOption = app.add_option("--width", widthText, "Screen width in pixels")->type_name("PIXELS");
  auto* heightOption = app.add_option("--height", heightText, "Screen height in pixels")->type_name("PIXELS");
  app.add_option("--resources", launcher.resources, "Folder with the game's content (default: beside the binary)")
      ->type_name("DIR");
  auto* sceneOption = app.add_option("--scene", scene,
                                     "Show Scenes/NAME instead of the game (no services; no data folder unless given)")
                          ->type_name("NAME");
  app.add_flag("--demo", demo, "The rendering demo: short for --scene Demo");
  app.add_flag("--strict", strict, "Fail the run (exit status 1) when any error is logged");
  app.add_flag("--dev", launcher.developer, "Developer install: test-build logging and debug options");
  std::string autoplayText, stagesText;
  auto* autoplayOption =
      app.add_option("--autoplay", autoplayText,
                     "The game plays itself through the pointer; SKILL from 0 (never aims) to 1 (default 0.9)")
          ->expected(0, 1)
          ->type_name("[SKILL]");
  auto* stagesOption =
      app.add_option("--stages", stagesText,
                     "With --autoplay: quit once N stages are won (headless without --frames: at most 20 minutes "
                     "of play per stage)")
          ->type_name("N");
  auto* checkOption =
      app.add_flag("--check-content", checkContent,
                   "Check every scene, template, preset, table and asset under the resource folder (see --resources) "
                   "and exit, printing one line per problem");
  checkOption->excludes(sceneOption);
  checkOption->excludes("--demo");

  // The library skips the first entry as the program name. The pointers borrow from `args`, which
  // outlives the parse.
  std::vector<const char*> argv{"inkdojo"};
  for (const auto& a : args) argv.push_back(a.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives as an exception, with status 0. The library's various error
    // codes are folded into USAGE_ERROR.
    exitCode = app.exit(e, out, err) == 0 ? 0 : USAGE_ERROR;
    return false;
  }

  std::string error;
  // Captures by reference, so it prints whatever `error` holds when it is called; set the text
  // first.
  auto refuse = [&] {
    err << error << "\n";
    exitCode = USAGE_ERROR;
    return false;
  };
  if (*framesOption && !ParseWhole("--frames", framesText, 0, std::numeric_limits<int64_t>::max(), frames, error))
    return refuse();
  if (*stepOption && !ParseStep(stepText, stepUs, error)) return refuse();
  if (*seedOption) {
    errno = 0;
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(seedText.c_str(), &end, 10);
    // strtoull accepts a minus sign and wraps, so "-1" would become the largest seed. Asking for a
    // digit in front rules out signs and spaces together.
    if (seedText.empty() || !std::isdigit(static_cast<unsigned char>(seedText.front())) ||
        end != seedText.c_str() + seedText.size()) {
      error = fmt::format("--seed {}: not a whole number of 0 or more", seedText);
      return refuse();
    }
    if (errno == ERANGE) {
      error = fmt::format("--seed {}: too large (at most {})", seedText, std::numeric_limits<uint64_t>::max());
      return refuse();
    }
    launcher.seed = seed;
  }
  // Wide enough for ParseWhole; MAX_SIDE keeps the value small enough for the casts to int.
  int64_t side = 0;
  if (*widthOption) {
    if (!ParseWhole("--width", widthText, 1, MAX_SIDE, side, error)) return refuse();
    width = static_cast<int>(side);
  }
  if (*heightOption) {
    if (!ParseWhole("--height", heightText, 1, MAX_SIDE, side, error)) return refuse();
    height = static_cast<int>(side);
  }
  namespace fs = std::filesystem;
  // Passing an error code selects the overloads that do not throw. A data folder that does not
  // exist yet is accepted; only an existing path that is not a folder is refused.
  std::error_code ec;
  if (!launcher.dataDir.empty() && fs::exists(launcher.dataDir, ec) && !fs::is_directory(launcher.dataDir, ec)) {
    error = fmt::format("--data-dir {}: is a file, not a folder", launcher.dataDir);
    return refuse();
  }
  if (!launcher.inputScript.empty() && !fs::is_regular_file(launcher.inputScript, ec)) {
    error = fmt::format("--input {}: {}", launcher.inputScript,
                        fs::exists(launcher.inputScript, ec) ? "is not a file" : "no such file");
    return refuse();
  }
  for (const auto& request : screenshots) {
    int64_t frame = 0;
    std::string file;
    if (!ParseFrameFile("--screenshot", request, frame, file, error)) return refuse();
    // Keyed by frame, so a second request for the same frame replaces the first.
    screenshotRequests[frame] = file;
  }
  for (const auto& request : sceneDumps) {
    int64_t frame = 0;
    std::string file;
    if (!ParseFrameFile("--dump-scene", request, frame, file, error)) return refuse();
    launcher.dumpScenes[frame] = file;
  }
  if (demo && *sceneOption) {
    error = "--demo is short for --scene Demo: give one of them";
    return refuse();
  }
  if (*sceneOption && scene.empty()) {
    error = "--scene wants the name of a scene under Scenes/, such as Demo";
    return refuse();
  }
  // An empty name stands for the game itself, which the autoplay check below relies on.
  launcher.scene = demo ? std::string("Demo") : scene;
  if (*autoplayOption) {
    float skill = 0;
    // A bare --autoplay leaves the text empty, and the default skill then goes through the same
    // check as a typed one.
    if (!ParseSkill(autoplayText.empty() ? std::string(DEFAULT_SKILL) : autoplayText, skill, error)) return refuse();
    if (!launcher.scene.empty()) {
      error = "--autoplay plays the game: it cannot be given with --scene or --demo";
      return refuse();
    }
    launcher.autoplaySkill = skill;
  }
  if (*stagesOption) {
    int64_t stages = 0;
    // The upper bound keeps the later cast to int exact, and keeps the product of stages and
    // microseconds within 64 bits.
    if (!ParseWhole("--stages", stagesText, 1, std::numeric_limits<int>::max(), stages, error)) return refuse();
    if (!*autoplayOption) {
      error = "--stages counts the stages the autoplay wins: give --autoplay with it";
      return refuse();
    }
    launcher.autoplayStages = static_cast<int>(stages);
    // Needs `stepUs` in its final form, so --dt is converted earlier. Three stages at the default
    // step give 3 * 1,200,000,000 / 16,667 = 215,995 frames.
    if (!*framesOption) frames = stages * Engine::Clock::ToMicros(STAGE_SECONDS) / stepUs;
  }
  if (*dumpPrefsOption) launcher.dumpPrefs = dumpPrefs.empty() ? std::string("-") : dumpPrefs;
  exitCode = 0;
  return true;
}

}  // namespace InkDojo
