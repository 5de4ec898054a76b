// The program playing itself headless, read back through its trace: the
// strokes go through the pointer (the fighter's strokes start and end as a
// finger's would), a good player wins the first stage, one who never aims
// loses it, and the same seed plays the same game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override { work = InkDojo::E2E::MakeWorkDir("inkdojo-autoplay"); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(work, ec);
  }

  // One headless run on a fresh data folder from the build folder (the content
  // sits beside the binary); its trace lines, and its exit status in `code`.
  std::vector<json> Run(const std::string& name, std::vector<std::string> options, int& code) {
    options.insert(options.begin(), "--headless");
    return RunUnder("", name, options, code);
  }

  // The same with the program started by LAUNCHER (a shell command line that
  // runs its arguments, or empty) and without --headless unless asked.
  std::vector<json> RunUnder(const std::string& launcher, const std::string& name,
                             const std::vector<std::string>& options, int& code) {
    const fs::path trace = work / (name + ".jsonl");
    std::string command =
        fmt::format("cd '{}' && {} '{}/Src/inkdojo' --strict --data-dir '{}' --trace '{}'", INKDOJO_BINARY_DIR,
                    launcher, INKDOJO_BINARY_DIR, (work / name).string(), trace.string());
    for (const auto& o : options) command += " " + o;
    command += fmt::format(" > '{}' 2>&1", (work / (name + ".out")).string());
    const int status = std::system(command.c_str());
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::vector<json> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line, nullptr, false));
    return lines;
  }

  std::string Output(const std::string& name) const {
    std::ifstream in(work / (name + ".out"));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static std::vector<json> OfKinds(const std::vector<json>& lines, const std::vector<std::string>& kinds) {
    std::vector<json> out;
    for (const json& l : lines)
      if (l.is_object() && std::find(kinds.begin(), kinds.end(), l.value("kind", "")) != kinds.end()) out.push_back(l);
    return out;
  }

  // The game states the run went through, in order.
  static std::vector<std::string> States(const std::vector<json>& lines) {
    std::vector<std::string> states;
    for (const json& l : OfKinds(lines, {"state"})) states.push_back(l["state"]);
    return states;
  }

  fs::path work;
};

TEST_F(AutoplayTest, AGoodPlayerWinsTheFirstStageThroughThePointer) {
  int code = -1;
  const auto lines = Run("good", {"--autoplay=0.9", "--stages", "1", "--seed", "7"}, code);
  EXPECT_EQ(code, 0) << "no error logged on the way";
  const auto states = States(lines);
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(std::count(states.begin(), states.end(), "Lose"), 0);
  EXPECT_EQ(states.back(), "Win") << "the run quits once the stage is won";
  const auto plans = OfKinds(lines, {"autoplay"});
  int planned = 0;
  for (const json& p : plans)
    if (p["event"] == "plan") {
      ++planned;
      EXPECT_EQ(p["stage"], 1);
      EXPECT_GT(p["attack"].get<int>(), 0) << p.dump();
    }
  EXPECT_GT(planned, 0);
  // Every plan became a stroke the fighter drew: the pointer, not a shortcut.
  int strokes = 0, hits = 0;
  for (const json& s : OfKinds(lines, {"stroke"}))
    if (s["event"] == "end") ++strokes, hits += s["hits"].get<int>();
  EXPECT_EQ(strokes, planned);
  EXPECT_GT(hits, 0);
  EXPECT_EQ(plans.back()["event"], "done");
}

// The window build plays through the same pointer in its own loop, where a
// frame's step is the real time it took: under a virtual X display when one
// can be started (tools/setup installs Xvfb), otherwise under SDL's dummy
// video driver, which runs the same loop without a screen.
std::string WindowLauncher() {
  std::string launcher;
  if (std::system("command -v xvfb-run > /dev/null 2>&1") == 0)
    // A server number of this run's own, so that runs side by side do not
    // race for the same one; tools/test's dummy driver is lifted for it.
    // SDL's X11 window loads Mesa's GL driver and unloads it before the
    // leak check, which then reports what the driver kept without being able
    // to name it: leaks are left to the headless runs here, every other
    // sanitizer check stays.
    launcher = fmt::format(
        "xvfb-run -a -n {} -s '-screen 0 1280x1400x24' env -u SDL_VIDEODRIVER "
        "ASAN_OPTIONS=\"${{ASAN_OPTIONS:+$ASAN_OPTIONS:}}detect_leaks=0\"",
        100 + getpid() % 400);
  else
    launcher = "env SDL_VIDEODRIVER=dummy DISPLAY=\"${DISPLAY:-:0}\"";
  // The run quits once its stages are won; one that never wins is cut short
  // rather than left to hang.
  return "timeout 300 " + launcher;
}

TEST_F(AutoplayTest, AGoodPlayerWinsTheFirstStageInTheWindow) {
  const std::string launcher = WindowLauncher();
  int code = -1;
  const auto lines = RunUnder(launcher, "window", {"--autoplay=0.9", "--stages", "1", "--seed", "7"}, code);
  EXPECT_EQ(code, 0) << "no error logged on the way\n" << Output("window");
  const auto states = States(lines);
  ASSERT_FALSE(states.empty()) << Output("window");
  EXPECT_EQ(std::count(states.begin(), states.end(), "Lose"), 0);
  EXPECT_EQ(states.back(), "Win");
  int planned = 0, strokes = 0;
  for (const json& l : OfKinds(lines, {"autoplay", "stroke"})) {
    if (l["kind"] == "autoplay" && l["event"] == "plan") ++planned;
    if (l["kind"] == "stroke" && l["event"] == "end") ++strokes;
  }
  EXPECT_GT(planned, 0);
  EXPECT_EQ(strokes, planned) << "every plan drawn through the pointer";
  EXPECT_EQ(OfKinds(lines, {"autoplay"}).back()["event"], "done");
  // Real time, not the headless run's fixed step of a sixtieth of a second.
  const bool realTime = std::any_of(lines.begin(), lines.end(), [](const json& l) {
    return l.is_object() && l.contains("frame") && l.contains("time") &&
           std::abs(l["time"].get<double>() - l["frame"].get<double>() / 60) > 0.001;
  });
  EXPECT_TRUE(realTime) << "the run went through the window's loop";
}

// In a window a full-screen ad waits for its close button (headless it
// closes by itself): the finger presses it once it shows, and plays on.
// Interstitials come at dojo level 3; a headless run wins the first stage
// on the same data folder, so the window plays the second and meets the ad
// when it presses Play for the third. The content's copy shows it at the
// first chance, for one second.
TEST_F(AutoplayTest, InTheWindowTheFingerClosesAFullScreenAdAndPlaysOn) {
  const fs::path content = work / "content";
  fs::copy(INKDOJO_SOURCE_DIR "/Src/Resources", content, fs::copy_options::recursive);
  const fs::path configPath = content / "TrelvoConfigData.asset.json";
  json config = json::parse(std::ifstream(configPath));
  config["InterstitialInterval"] = 0;
  config["desktopAds"]["fillRate"] = 1;
  config["desktopAds"]["interstitialDuration"] = 1;
  std::ofstream(configPath) << config.dump(2);

  int code = -1;
  Run("ad", {"--autoplay=0.9", "--stages", "1", "--seed", "7", "--resources", content.string()}, code);
  ASSERT_EQ(code, 0) << Output("ad");
  const auto lines =
      RunUnder(WindowLauncher(), "ad",
               {"--autoplay=0.9", "--stages", "2", "--seed", "7", "--resources", content.string()}, code);
  EXPECT_EQ(code, 0) << "no error logged on the way\n" << Output("ad");
  std::vector<std::string> steps;
  for (const json& l : OfKinds(lines, {"ads", "autoplay"})) {
    const std::string event = l.value("event", "");
    if (event == "InterstitialDisplayed" || event == "InterstitialHidden" || event == "done" ||
        (event == "press" && l["button"] == "bCloseAd"))
      steps.push_back(event);
  }
  ASSERT_GE(steps.size(), 4u) << Output("ad");
  EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 3),
            (std::vector<std::string>{"InterstitialDisplayed", "press", "InterstitialHidden"}));
  EXPECT_EQ(steps.back(), "done") << "both stages won after the ad";
}

TEST_F(AutoplayTest, APlayerWhoNeverAimsLosesTheFirstStage) {
  int code = -1;
  const auto lines = Run("never", {"--autoplay=0", "--stages", "1", "--seed", "7", "--frames", "20000"}, code);
  EXPECT_EQ(code, 0);
  const auto states = States(lines);
  EXPECT_NE(std::find(states.begin(), states.end(), "Lose"), states.end());
  EXPECT_EQ(std::find(states.begin(), states.end(), "Win"), states.end());
  // After the loss it retries: Lose leads back Home and on to Playing.
  const auto lose = std::find(states.begin(), states.end(), "Lose");
  ASSERT_GE(states.end() - lose, 3);
  EXPECT_EQ(*(lose + 1), "Home");
  EXPECT_EQ(*(lose + 2), "Playing");
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameGame) {
  // The game's own lines; log lines name the data folder, which differs.
  const std::vector<std::string> kinds{"state", "autoplay", "stroke", "loop", "wave", "hit", "gold", "death"};
  int a = -1, b = -1, c = -1;
  const auto first = OfKinds(Run("a", {"--autoplay=0.6", "--seed", "11", "--frames", "4000"}, a), kinds);
  const auto second = OfKinds(Run("b", {"--autoplay=0.6", "--seed", "11", "--frames", "4000"}, b), kinds);
  const auto other = OfKinds(Run("c", {"--autoplay=0.6", "--seed", "12", "--frames", "4000"}, c), kinds);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  ASSERT_GT(first.size(), 20u);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other) << "another seed, another game";
}

TEST_F(AutoplayTest, StagesPlayedLeaveNothingBehindThatGrows) {
  // A dot's touch sound is kept by the sound service under its key for the
  // whole run: keys tied to each dot's identity made one more player per dot
  // ever touched. Ten stages in, the players are those of one preset.
  const fs::path dump = work / "scene.txt";
  int code = -1;
  Run("long", {"--autoplay=0.9", "--seed", "3", "--frames", "20000", "--dump-scene", "20000:" + dump.string()}, code);
  EXPECT_EQ(code, 0);
  std::ifstream in(dump);
  ASSERT_TRUE(in) << "no scene dump";
  int players = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("TrelvoManager/AudioSourceEffects-DotTouch ", 0) == 0) ++players;
  EXPECT_GT(players, 0);
  EXPECT_LE(players, 12) << "touch sound players kept after ten stages";
}

}  // namespace
