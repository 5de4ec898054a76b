// The program playing itself headless, read back through its trace: the
// strokes go through the pointer (the fighter's strokes start and end as a
// finger's would), a good player wins the first stage, one who never aims
// loses it, and the same seed plays the same game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  std::vector<json> Run(const std::string& name, const std::vector<std::string>& options, int& code) {
    const fs::path trace = work / (name + ".jsonl");
    std::string command = fmt::format("cd '{}' && '{}/Src/inkdojo' --headless --strict --data-dir '{}' --trace '{}'",
                                      INKDOJO_BINARY_DIR, INKDOJO_BINARY_DIR, (work / name).string(), trace.string());
    for (const auto& o : options) command += " " + o;
    command += fmt::format(" > '{}' 2>&1", (work / (name + ".out")).string());
    const int status = std::system(command.c_str());
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::vector<json> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line, nullptr, false));
    return lines;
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
