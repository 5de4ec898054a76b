// Whole stages played through the program with scripted strokes, as a player
// would: a stroke a moment after each drawing panel opens. The times of the
// panels come from the run itself: the script is grown one answer at a time
// and the run played again from the start (it is the same run up to the new
// answer), so the test follows the shipped stages whatever their numbers.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Store/Prefs.h"

#include "ProgramRun.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The drawing panel's dots of the first stage lie on one row across the
// middle of a 720 x 1280 screen; a stroke along it goes through all of them.
constexpr int ROW_Y = 619;
constexpr const char* PLAY = "Canvas/MenuHome/bPlay";
constexpr const char* BACK = "Canvas/MenuGame/bBack";
constexpr const char* TUTORIAL_OK = "Canvas/MenuGame/MiniGamePanel/TutorialPopup/bOk";

class FightRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work = InkDojo::E2E::MakeWorkDir("inkdojo-fight");
    dataDir = work / "data";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(work, ec);
  }

  // One headless run from a fresh copy of the data folder as it was before
  // the stage (`seed` folder), with `script` as its input.
  int Run(int frames, const std::string& script) {
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    if (fs::exists(work / "seed")) fs::copy(work / "seed", dataDir, fs::copy_options::recursive);
    std::ofstream(work / "input.txt") << script;
    std::vector<std::string> args{std::string(INKDOJO_BINARY_DIR) + "/Src/inkdojo",
                                  "--headless",
                                  "--frames",
                                  std::to_string(frames),
                                  "--seed",
                                  "7",
                                  "--data-dir",
                                  dataDir.string(),
                                  "--input",
                                  (work / "input.txt").string(),
                                  "--trace",
                                  (work / "trace.jsonl").string(),
                                  "--dump-prefs",
                                  (work / "prefs.json").string(),
                                  "--strict"};
    return InkDojo::E2E::RunToEnd(std::move(args), work / "run.stdout", work / "run.stderr");
  }

  std::string Err() const {
    std::stringstream s;
    s << std::ifstream(work / "run.stderr").rdbuf();
    return s.str();
  }
  std::vector<json> Trace() const {
    std::vector<json> lines;
    std::ifstream in(work / "trace.jsonl");
    std::string line;
    while (std::getline(in, line))
      if (json j = json::parse(line, nullptr, false); !j.is_discarded() && j["kind"] != "log") lines.push_back(j);
    return lines;
  }
  static std::vector<json> Kind(const std::vector<json>& lines, const std::string& kind) {
    std::vector<json> out;
    for (const json& j : lines)
      if (j["kind"] == kind) out.push_back(j);
    return out;
  }
  json Stored() const { return json::parse(std::ifstream(work / "prefs.json")); }

  // A horizontal stroke along the dots' row, one position per frame.
  static std::string RowStroke(int frame) {
    std::string s = fmt::format("f{} down 150 {}\n", frame, ROW_Y);
    for (int i = 1; i <= 15; ++i) s += fmt::format("f{} move {} {}\n", frame + i, 150 + 30 * i, ROW_Y);
    return s + fmt::format("f{} up 600 {}\n", frame + 16, ROW_Y);
  }
  // A touch above the dots: a stroke of no hits.
  static std::string MissStroke(int frame) { return fmt::format("f{} tap 360 800\n", frame); }

  // Plays from `script` on: each drawing panel the run opens is answered by
  // `answer(openFrame)` (a tutorial's OK pressed first), until `done` holds
  // for the trace or no new panel opens. Returns the final run's status.
  int Play(std::string script, int frames, const std::function<std::string(int)>& answer,
           const std::function<bool(const std::vector<json>&)>& done, int most = 30) {
    size_t answered = 0;
    std::vector<std::string> tutorialsSeen;
    int status = Run(frames, script);
    for (int round = 0; round < most && status == 0; ++round) {
      const std::vector<json> lines = Trace();
      if (done(lines)) break;
      std::vector<json> opens;
      for (const json& p : Kind(lines, "panel"))
        if (p["event"] == "open") opens.push_back(p);
      if (opens.size() <= answered) break;
      const int open = opens[answered]["frame"];
      const std::string preset = opens[answered]["preset"];
      // A tutorial preset shows its popup the first time it is laid out.
      if (preset.rfind("Tutorial", 0) == 0 &&
          std::find(tutorialsSeen.begin(), tutorialsSeen.end(), preset) == tutorialsSeen.end()) {
        tutorialsSeen.push_back(preset);
        script += fmt::format("f{} tap {}\n", open + 50, TUTORIAL_OK) + answer(open + 90);
      } else {
        script += answer(open + 35);
      }
      ++answered;
      status = Run(frames, script);
    }
    return status;
  }
  static std::function<bool(const std::vector<json>&)> Reached(const std::string& state) {
    return [state](const std::vector<json>& lines) {
      for (const json& s : Kind(lines, "state"))
        if (s["state"] == state) return true;
      return false;
    };
  }
  static std::vector<std::string> States(const std::vector<json>& lines) {
    std::vector<std::string> out;
    for (const json& s : Kind(lines, "state")) out.push_back(s["state"]);
    return out;
  }

  fs::path work;
  fs::path dataDir;
};

TEST_F(FightRunTest, FinishingStrokesWinTheFirstStagePayTheGoldAndUnlockTheNext) {
  const std::string start = fmt::format("f5 tap {}\n", PLAY);
  ASSERT_EQ(Play(start, 2600, RowStroke, Reached("Win")), 0) << Err();
  const std::vector<json> lines = Trace();
  EXPECT_THAT(States(lines), testing::ElementsAre("Home", "Playing", "Win"));

  // Every wave of the stage came, each was beaten by finishing strokes.
  std::vector<int> waves;
  int enemies = 0;
  for (const json& w : Kind(lines, "wave")) {
    waves.push_back(w["wave"]);
    enemies += static_cast<int>(w["enemies"].size());
    for (const json& e : w["enemies"]) EXPECT_GT(e["maxHP"].get<int>(), 0) << e;
  }
  EXPECT_THAT(waves, testing::ElementsAre(0, 1, 2));
  EXPECT_EQ(static_cast<int>(Kind(lines, "death").size()), enemies);
  for (const json& s : Kind(lines, "stroke")) {
    if (s["event"] == "end") {
      EXPECT_EQ(s["reason"], "finisher") << s;
    }
  }
  int finishers = 0;
  for (const json& h : Kind(lines, "hit")) {
    EXPECT_EQ(h["attacker"], "Player") << "no enemy got to strike: " << h;
    if (h["finisher"] == true) {
      ++finishers;
      EXPECT_EQ(h["hp"], 0);
      EXPECT_EQ(h["lives"], 0);
    }
  }
  EXPECT_EQ(finishers, enemies);

  // The gold of the stage is in the wallet, and the next stage is unlocked.
  int earned = 0, coins = 0;
  for (const json& g : Kind(lines, "gold")) {
    earned += g["earned"].get<int>();
    coins = g["coins"];
  }
  EXPECT_GT(earned, 0);
  EXPECT_EQ(coins, earned);
  const json stored = Stored();
  EXPECT_EQ(stored.value("LEVEL1", 0), 2);
  EXPECT_EQ(stored.value("MAPLEVEL1", 0), 1) << "the map counter moved on to the second stage";
  EXPECT_EQ(stored.value("CURRENCY_GOLD1", -1), earned) << stored.dump();
}

TEST_F(FightRunTest, StrokesThatMissLoseTheStageAndNothingAdvances) {
  fs::create_directories(work / "seed");
  ASSERT_TRUE(Engine::Prefs::Open((work / "seed").string()));
  Engine::Prefs::SetInt("LEVEL1", 10);
  Engine::Prefs::SetInt("MAPLEVEL1", 9);
  Engine::Prefs::Close();
  const std::string start = fmt::format("f5 tap {}\n", PLAY);
  ASSERT_EQ(Play(start, 4000, MissStroke, Reached("Lose")), 0) << Err();
  const std::vector<json> lines = Trace();
  EXPECT_THAT(States(lines), testing::ElementsAre("Home", "Playing", "Lose"));
  for (const json& s : Kind(lines, "stroke")) {
    if (s["event"] == "end") {
      EXPECT_EQ(s["hits"], 0) << s;
    }
  }
  const std::vector<json> hits = Kind(lines, "hit");
  ASSERT_FALSE(hits.empty());
  for (const json& h : hits) EXPECT_EQ(h["target"], "Player") << h;
  EXPECT_EQ(hits.back()["hp"], 0) << "the last strike brought the fighter down";
  // Enemies still to strike in that phase strike the fallen fighter again.
  ASSERT_FALSE(Kind(lines, "death").empty());
  for (const json& d : Kind(lines, "death")) EXPECT_EQ(d["target"], "Player") << d;
  EXPECT_TRUE(Kind(lines, "gold").empty());
  const json stored = Stored();
  EXPECT_EQ(stored.value("LEVEL1", 0), 10);
  EXPECT_EQ(stored.value("MAPLEVEL1", 0), 9);
  EXPECT_EQ(stored.value("CURRENCY_GOLD1", 0), 0);
}

TEST_F(FightRunTest, BackMidTurnLeavesNoTurnBehindAndTheNextPlayFightsAfresh) {
  // The first stroke lands, then BACK between the fighter's strikes, then
  // PLAY again; the new stage's panel gets a stroke too.
  bool first = true;
  auto answer = [&](int frame) {
    std::string s = RowStroke(frame);
    if (first) s += fmt::format("f{} tap {}\nf{} tap {}\n", frame + 100, BACK, frame + 160, PLAY);
    first = false;
    return s;
  };
  ASSERT_EQ(Play(
                fmt::format("f5 tap {}\n", PLAY), 900, answer, [](const std::vector<json>&) { return false; }, 2),
            0)
      << Err();
  const std::vector<json> lines = Trace();
  EXPECT_THAT(States(lines), testing::ElementsAre("Home", "Playing", "Home", "Playing"));
  int home = 0, replay = 0;
  for (const json& s : Kind(lines, "state")) {
    if (s["state"] == "Home" && s["frame"].get<int>() > 5) home = s["frame"];
    if (s["state"] == "Playing") replay = s["frame"];
  }
  ASSERT_GT(home, 0);
  int struck = 0;
  for (const json& h : Kind(lines, "hit")) struck += h["frame"].get<int>() < home;
  EXPECT_GE(struck, 1) << "BACK came in the middle of the fighter's strikes";
  for (const json& j : lines) {
    const int frame = j["frame"];
    if (frame <= home || frame >= replay) continue;
    EXPECT_TRUE(j["kind"] != "hit" && j["kind"] != "loop" && j["kind"] != "panel" && j["kind"] != "wave" &&
                j["kind"] != "death")
        << "the abandoned turn went on: " << j;
  }
  // The new stage: its first wave, the panel once, the stroke lands on its enemy.
  std::vector<json> after;
  for (const json& j : lines)
    if (j["frame"].get<int>() >= replay) after.push_back(j);
  ASSERT_FALSE(Kind(after, "wave").empty());
  EXPECT_EQ(Kind(after, "wave")[0]["wave"], 0);
  std::vector<std::string> loop;
  for (const json& l : Kind(after, "loop")) loop.push_back(l["state"]);
  ASSERT_GE(loop.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(loop.begin(), loop.begin() + 3),
              testing::ElementsAre("None", "MiniGame", "PlayerAttack"));
  const std::vector<json> hits = Kind(after, "hit");
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.back()["finisher"], true);
  EXPECT_EQ(Kind(after, "death").size(), Kind(after, "wave")[0]["enemies"].size());
}

}  // namespace
