// The economy through the program, played with scripted strokes: a stage won
// pays gold, the gold buys an upgrade, the next stage feels it, and a beaten
// boss raises the dojo, celebrated once on the next home screen.
//
// A stroke can only be written once its drawing phase is known, and what
// follows depends on it, so the game is replayed: each run goes one drawing
// phase further than the script knows, the trace says when the panel opened
// with which preset, and the next run strokes through that preset's dots.
// Same seed, same script prefix, same game.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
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

const fs::path RESOURCES = INKDOJO_SOURCE_DIR "/Src/Resources";
constexpr float DT = 0.05f;
constexpr const char* PANEL = "Canvas/MenuGame/MiniGamePanel";

int FramesOf(float seconds) { return static_cast<int>(std::ceil(seconds / DT)); }

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

// A dot of a preset, by its path below the preset's root.
struct Dot {
  std::string path;
  bool attack = false;
};

// The dots of a preset file, nested as they are laid out; a dot's kind is the
// dot template it is made from.
std::vector<Dot> DotsOf(const json& node, const std::string& below) {
  std::vector<Dot> dots;
  if (!node.contains("children")) return dots;
  for (const json& child : node["children"]) {
    std::string name = child.value("name", "");
    const std::string prefab = child.value("prefab", "");
    if (name.empty() && !prefab.empty()) name = fs::path(prefab).filename().string();
    const std::string path = below.empty() ? name : below + "/" + name;
    if (!child.value("active", true)) continue;
    if (prefab.rfind("Prefabs/Dots/", 0) == 0) {
      const std::string kind = fs::path(prefab).filename().string();
      dots.push_back({path, kind.find("Obstacle") == std::string::npos && kind.find("Plain") == std::string::npos});
    }
    for (Dot& d : DotsOf(child, path)) dots.push_back(std::move(d));
  }
  return dots;
}

std::optional<fs::path> PresetFile(const std::string& name) {
  for (const auto& e : fs::recursive_directory_iterator(RESOURCES))
    if (e.path().filename() == name + ".prefab.json") return e.path();
  return std::nullopt;
}

class EconomyRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work = InkDojo::E2E::MakeWorkDir("inkdojo-economy");
    dataDir = work / "data";
    fs::create_directories(dataDir);
  }
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(work, ec);
  }

  // One headless run from the stored progress saved in `start` (copied, so
  // every replay starts alike) through `frames` frames of the script so far.
  int Run(int frames, const std::vector<std::string>& extra = {}) {
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir);
    if (fs::exists(work / "start")) fs::copy(work / "start", dataDir, fs::copy_options::recursive);
    {
      std::ofstream out(work / "input.txt");
      for (const std::string& line : script) out << line << "\n";
    }
    std::vector<std::string> args{Binary(),       "--headless",
                                  "--frames",     std::to_string(frames),
                                  "--dt",         fmt::format("{}", DT),
                                  "--seed",       "7",
                                  "--data-dir",   dataDir.string(),
                                  "--trace",      Trace(),
                                  "--dump-prefs", Prefs(),
                                  "--input",      (work / "input.txt").string(),
                                  "--strict"};
    args.insert(args.end(), extra.begin(), extra.end());
    return InkDojo::E2E::RunToEnd(std::move(args), work / "run.stdout", work / "run.stderr");
  }
  // Stored values set before the first run, as an earlier session would have left them.
  void StartWith(const std::map<std::string, int>& values) {
    fs::create_directories(work / "start");
    ASSERT_TRUE(Engine::Prefs::Open((work / "start").string()));
    for (const auto& [key, value] : values) Engine::Prefs::SetInt(key, value);
    Engine::Prefs::Close();
  }

  static std::string Binary() { return std::string(INKDOJO_BINARY_DIR) + "/Src/inkdojo"; }
  std::string Trace() const { return (work / "trace.jsonl").string(); }
  std::string Prefs() const { return (work / "prefs.json").string(); }
  std::string Err() const {
    std::stringstream s;
    s << std::ifstream(work / "run.stderr").rdbuf();
    return s.str();
  }
  std::vector<json> TraceLines() const {
    std::vector<json> lines;
    std::ifstream in(Trace());
    for (std::string line; std::getline(in, line);)
      if (json j = json::parse(line, nullptr, false); !j.is_discarded()) lines.push_back(std::move(j));
    return lines;
  }
  std::vector<json> Kind(const std::string& kind) const {
    std::vector<json> out;
    for (const json& j : TraceLines())
      if (j["kind"] == kind) out.push_back(j);
    return out;
  }
  json StoredValues() const { return ReadJson(Prefs()); }

  // The frame of the first trace line of `kind` after `after` that `match`
  // accepts, if the last run reached one.
  std::optional<int> FrameOf(const std::string& kind, int after,
                             const std::function<bool(const json&)>& match = {}) const {
    for (const json& j : TraceLines())
      if (j["kind"] == kind && j["frame"].get<int>() > after && (!match || match(j))) return j["frame"].get<int>();
    return std::nullopt;
  }

  // Strokes through every attack dot of the preset laid out at `frame`,
  // three passes each (enough for any dot's touches; a dot done with is left
  // alone), out to a corner between passes. A tutorial popup is closed first.
  void StrokeThrough(const std::string& preset, int frame) {
    const std::optional<fs::path> file = PresetFile(preset);
    ASSERT_TRUE(file) << "no preset file for " << preset;
    const json root = ReadJson(*file);
    int at = frame + FramesOf(0.6f);  // the panel's slide-in opens input
    bool tutorial = false;
    for (const json& c : root.value("components", json::array()))
      if (c.value("type", "") == "MiniGameMap" && c.value("triggerTutorial", false)) tutorial = true;
    if (tutorial) {
      script.push_back(fmt::format("f{} tap {}/TutorialPopup/bOk", frame + FramesOf(0.8f), PANEL));
      at = frame + FramesOf(1.4f);
      ++tutorialsClosed;
    }
    const std::string targets = fmt::format("{}/Targets/{}/", PANEL, preset);
    const char* corner = "8 8";
    bool down = false;
    for (const Dot& d : DotsOf(root, "")) {
      if (!d.attack) continue;
      for (int pass = 0; pass < 3; ++pass) {
        script.push_back(fmt::format("f{} {} {}{}", at++, down ? "move" : "down", targets, d.path));
        down = true;
        script.push_back(fmt::format("f{} move {}", at++, corner));
      }
    }
    script.push_back(fmt::format("f{} up {}", at++, corner));
    lastScripted = at;
  }

  // Replays the game, one drawing phase more each time, until `done` holds
  // for the last run's trace. Gives the frame count of the last run.
  int PlayUntil(const std::function<bool()>& done, int maxPhases = 40) {
    int frames = lastScripted + FramesOf(15);
    for (int phase = 0; phase <= maxPhases; ++phase) {
      if (Run(frames) != 0) {
        ADD_FAILURE() << "run failed: " << Err();
        return frames;
      }
      std::optional<int> open;
      std::string preset;
      for (const json& j : Kind("panel"))
        if (j["event"] == "open" && j["frame"].get<int>() > lastOpen) {
          open = j["frame"].get<int>();
          preset = j["preset"];
          break;
        }
      if (done() && !open) return frames;
      if (!open) {
        frames += FramesOf(15);
        continue;
      }
      lastOpen = *open;
      StrokeThrough(preset, *open);
      frames = lastScripted + FramesOf(15);
    }
    ADD_FAILURE() << "not done after " << maxPhases << " drawing phases";
    return frames;
  }

  bool Reached(const std::string& state, int after) const {
    return FrameOf("state", after, [&](const json& j) { return j["state"] == state; }).has_value();
  }

  fs::path work;
  fs::path dataDir;
  std::vector<std::string> script;
  int lastScripted = 0;
  int lastOpen = 0;
  int tutorialsClosed = 0;
};

TEST_F(EconomyRunTest, AWonStageBuysAnUpgradeThatTheNextStageFeels) {
  script.push_back("f5 tap Canvas/MenuHome/bPlay");
  lastScripted = 5;
  PlayUntil([&] { return Reached("Win", 5) || Reached("Lose", 5); });
  ASSERT_TRUE(Reached("Win", 5)) << "stage 1 is won with every dot of every phase";
  const int win = *FrameOf("state", 5, [](const json& j) { return j["state"] == "Win"; });

  int earned = 0;
  for (const json& g : Kind("gold"))
    if (g["frame"].get<int>() <= win) earned += g["earned"].get<int>();
  json stored = StoredValues();
  EXPECT_EQ(stored["LEVEL1"], 2);
  EXPECT_EQ(stored["MAPLEVEL1"], 1);
  EXPECT_GT(earned, 0);

  // The win screen, as the player reads it.
  const std::string dump = (work / "win.txt").string();
  ASSERT_EQ(Run(win + FramesOf(1), {"--dump-scene", fmt::format("{}:{}", win + FramesOf(1), dump)}), 0) << Err();
  std::stringstream text;
  text << std::ifstream(dump).rdbuf();
  EXPECT_THAT(
      text.str(),
      testing::HasSubstr(fmt::format(
          "text=\"<color=#FFFF00>{}</color> GOLD EARNED!\\n<color=#FFFF00>STAGE 2</color> UNLOCKED!\"", earned)));

  // Next, a rewarded ad's gold on top of the stage's, the timer upgrade,
  // then the second stage.
  const int next = win + FramesOf(1.5f);
  const int reward = next + FramesOf(1.5f);
  // The ad stops game time while it shows and closes by itself 200 frames on.
  const int buy = reward + FramesOf(12);
  const int play = buy + FramesOf(1.5f);
  script.push_back(fmt::format("f{} tap Canvas/MenuWin/bNext", next));
  script.push_back(fmt::format("f{} tap Canvas/MenuHome/bFreeGold", reward));
  script.push_back(fmt::format("f{} tap Canvas/MenuHome/Upgrades/bLongerTimer", buy));
  script.push_back(fmt::format("f{} tap Canvas/MenuHome/bPlay", play));
  lastScripted = play;
  lastOpen = win;
  const std::string home = (work / "home.txt").string();
  ASSERT_EQ(Run(play + FramesOf(6), {"--dump-scene", fmt::format("{}:{}", play - 1, home)}), 0) << Err();
  stored = StoredValues();
  EXPECT_EQ(stored["UPG_LEVEL_LongerTimer1"], 1);
  EXPECT_EQ(stored["CURRENCY_GOLD1"], earned + 50 - 25) << "the stage's gold and the ad's, less the price";
  std::stringstream homeText;
  homeText << std::ifstream(home).rdbuf();
  const std::string price = "Canvas/MenuHome/Upgrades/bLongerTimer/tPrice [active]";
  const size_t at = homeText.str().find(price);
  ASSERT_NE(at, std::string::npos);
  EXPECT_THAT(homeText.str().substr(at, homeText.str().find("\nCanvas", at + 1) - at),
              testing::HasSubstr("text=\"38\""))
      << "the next level's price";
  std::vector<std::string> timers;
  for (const json& j : Kind("panel"))
    if (j["event"] == "open") timers.push_back(j["timer"]);
  ASSERT_GE(timers.size(), 4u);
  EXPECT_EQ(timers.front(), "05:00");
  EXPECT_EQ(timers.back(), "05:25") << "the first wave of stage 2, a quarter second longer";
}

TEST_F(EconomyRunTest, ABeatenBossRaisesTheDojoCelebratedOnceOnTheNextHomeScreen) {
  // Two stages won earlier; the third ends with a boss.
  StartWith({{"LEVEL1", 3}, {"MAPLEVEL1", 2}});
  script.push_back("f5 tap Canvas/MenuHome/bPlay");
  lastScripted = 5;
  PlayUntil([&] { return Reached("Win", 5) || Reached("Lose", 5); });
  ASSERT_TRUE(Reached("Win", 5));
  const int win = *FrameOf("state", 5, [](const json& j) { return j["state"] == "Win"; });
  std::vector<json> bosses;
  for (const json& j : Kind("death"))
    if (j["boss"] == true) bosses.push_back(j);
  ASSERT_EQ(bosses.size(), 1u);
  EXPECT_TRUE(FrameOf("dojo", 5, [](const json& j) { return !j.contains("event") && j["level"] == 2; }))
      << "the boss's death raises the stored dojo level";

  // Next: home celebrates; a game begun and left brings home back without it.
  const int next = win + FramesOf(1.5f);
  script.push_back(fmt::format("f{} tap Canvas/MenuWin/bNext", next));
  script.push_back(fmt::format("f{} tap Canvas/MenuHome/bPlay", next + FramesOf(4)));
  script.push_back(fmt::format("f{} tap Canvas/MenuGame/bBack", next + FramesOf(4.5f)));
  ASSERT_EQ(Run(next + FramesOf(7)), 0) << Err();
  std::vector<int> homes, celebrations;
  for (const json& j : TraceLines()) {
    if (j["kind"] == "state" && j["state"] == "Home" && j["frame"].get<int>() > win) homes.push_back(j["frame"]);
    if (j["kind"] == "dojo" && j.contains("event")) {
      EXPECT_EQ(j["event"], "celebrated");
      EXPECT_EQ(j["level"], 2);
      celebrations.push_back(j["frame"]);
    }
  }
  ASSERT_EQ(homes.size(), 2u);
  EXPECT_THAT(celebrations, testing::ElementsAre(homes[0]));
  EXPECT_EQ(StoredValues()["DOJO_1"], 2);
}

}  // namespace
