// The inkdojo program run headless as a player's machine would run it: a
// subprocess on a temporary data folder, read back through its trace and its
// dumps.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Store/Prefs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "inkdojo-e2e-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    work = mkdtemp(buf.data());
    dataDir = work / "data";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(work, ec);
  }

  static std::string Binary() { return std::string(INKDOJO_BINARY_DIR) + "/Src/inkdojo"; }

  // Runs the program without a shell; its output goes to files in the work
  // folder. Returns its exit status.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), Binary());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string out = (work / "stdout.txt").string(), err = (work / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A headless run of `frames` frames on the test's data folder.
  int RunGame(int frames, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--data-dir", dataDir.string(),
                                  "--trace",    Trace(),    "--dump-prefs",         Prefs()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }
  std::string Trace() const { return (work / "trace.jsonl").string(); }
  std::string Prefs() const { return (work / "prefs.json").string(); }

  std::vector<json> TraceLines() const {
    std::vector<json> lines;
    std::ifstream in(Trace());
    std::string line;
    while (std::getline(in, line)) lines.push_back(json::parse(line));
    return lines;
  }
  // The trace lines of one kind, without their frame and time stamps.
  std::vector<json> Kind(const std::string& kind) const {
    std::vector<json> out;
    for (json j : TraceLines())
      if (j["kind"] == kind) {
        j.erase("frame");
        j.erase("time");
        j.erase("kind");
        out.push_back(j);
      }
    return out;
  }
  json StoredValues() const { return json::parse(std::ifstream(Prefs())); }
  std::string Text(const fs::path& file) const {
    std::stringstream s;
    s << std::ifstream(file).rdbuf();
    return s.str();
  }

  fs::path work;
  fs::path dataDir;
};

TEST_F(HeadlessRunTest, AFreshFolderStartsAtHomeWithTheHubUpAndOneLaunch) {
  ASSERT_EQ(RunGame(10), 0) << Text(work / "stderr.txt");
  EXPECT_THAT(Kind("state"), testing::ElementsAre(json{{"state", "Home"}, {"value", 1}}));
  bool hubUp = false;
  for (const json& line : Kind("log")) {
    hubUp |= line["message"] == "[Corvane] TrelvoManager : Initialize !";
    EXPECT_EQ(line["level"], "Info") << "the shipped content loads without a complaint: " << line["message"];
  }
  EXPECT_TRUE(hubUp);
  EXPECT_EQ(StoredValues()["TRELVO_PLAYER_LAUNCH_COUNT1"], 1);
  for (const json& line : TraceLines()) EXPECT_LE(line["frame"].get<int>(), 10);
}

TEST_F(HeadlessRunTest, ThreeRunsOnOneFolderCountThreeLaunchesAndKeepTheFirstRunsTimestamp) {
  ASSERT_EQ(RunGame(10), 0) << Text(work / "stderr.txt");
  ASSERT_TRUE(StoredValues().contains("TIMESTAMP1"));
  // Runs follow each other within a second, so the first run's stamp is
  // moved into the past: a later run that rewrote it would show.
  ASSERT_TRUE(Engine::Prefs::Open(dataDir.string()));
  Engine::Prefs::SetInt("TIMESTAMP1", 1700000000);
  Engine::Prefs::Close();
  ASSERT_EQ(RunGame(10), 0);
  ASSERT_EQ(RunGame(10), 0);
  const json third = StoredValues();
  EXPECT_EQ(third["TRELVO_PLAYER_LAUNCH_COUNT1"], 3);
  EXPECT_EQ(third["TIMESTAMP1"], 1700000000);
}

TEST_F(HeadlessRunTest, AScriptedTapOnPlayStartsAGameAtLevelOne) {
  std::ofstream(work / "tap.txt") << "# the play button of the home menu\nf5 tap Canvas/MenuHome/bPlay\n";
  const std::string dump = (work / "scene.txt").string();
  ASSERT_EQ(RunGame(10, {"--input", (work / "tap.txt").string(), "--dump-scene", "8:" + dump}), 0)
      << Text(work / "stderr.txt");
  EXPECT_THAT(Kind("state"),
              testing::ElementsAre(json{{"state", "Home"}, {"value", 1}}, json{{"state", "Playing"}, {"value", 2}}));
  std::vector<json> games;
  for (const json& r : Kind("hub"))
    if (r["report"] != "launch") games.push_back(r);
  EXPECT_THAT(games, testing::ElementsAre(json{{"level", 1}, {"report", "gameStarted"}}));

  const std::string scene = Text(dump);
  EXPECT_THAT(scene, testing::HasSubstr("Canvas/MenuGame [active]"));
  EXPECT_THAT(scene, testing::HasSubstr("Canvas/MenuHome [inactive]"));
  EXPECT_THAT(scene, testing::HasSubstr("text=\"STAGE 1\""));
}

// A game left with the back button ends without a result, so the next Play
// is counted as a game of its own.
TEST_F(HeadlessRunTest, BackThenPlayCountsTwoGames) {
  std::ofstream(work / "back.txt") << "f5 tap Canvas/MenuHome/bPlay\nf10 tap Canvas/MenuGame/bBack\n"
                                      "f15 tap Canvas/MenuHome/bPlay\n";
  ASSERT_EQ(RunGame(20, {"--input", (work / "back.txt").string()}), 0) << Text(work / "stderr.txt");
  std::vector<json> games;
  for (const json& r : Kind("hub"))
    if (r["report"] != "launch") games.push_back(r);
  EXPECT_THAT(games, testing::ElementsAre(json{{"level", 1}, {"report", "gameStarted"}},
                                          json{{"level", 1}, {"report", "gameAbandoned"}},
                                          json{{"level", 1}, {"report", "gameStarted"}}));
  EXPECT_EQ(StoredValues()["TRELVO_PLAYER_GAME_COUNT1"], 2);
}

TEST_F(HeadlessRunTest, AScreenshotIsAPngAndHelpListsTheHarnessOptions) {
  const fs::path shot = work / "home.png";
  ASSERT_EQ(RunGame(5, {"--screenshot", "5:" + shot.string()}), 0) << Text(work / "stderr.txt");
  std::ifstream png(shot, std::ios::binary);
  char magic[8] = {};
  png.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  ASSERT_EQ(Run({"--help"}), 0);
  const std::string help = Text(work / "stdout.txt");
  for (const char* option : {"--headless", "--frames", "--dt", "--seed", "--data-dir", "--input", "--trace",
                             "--dump-prefs", "--dump-scene", "--screenshot", "--help"})
    EXPECT_THAT(help, testing::HasSubstr(option));
  EXPECT_EQ(Run({"--headless", "--dump-scene", "zero:file"}), 2) << "a malformed FRAME:FILE is refused";
}

// Values a damaged or tampered store may hold: a string that is not UTF-8,
// counters at the top of their range and a level below 1. Each run still
// plays, quits, posts its session and writes its dump, and the next one too.
TEST_F(HeadlessRunTest, HostileStoredValuesNeitherEndTheRunNorStick) {
  fs::create_directories(dataDir);
  ASSERT_TRUE(Engine::Prefs::Open(dataDir.string()));
  Engine::Prefs::SetString("TRELVO_PLAYER_SAMPLE1", "\xC3\x28");
  Engine::Prefs::SetString("ADVERTISING_ID1", "\xC3\x28");
  Engine::Prefs::SetInt("TRELVO_PLAYER_LAUNCH_COUNT1", INT_MAX);
  Engine::Prefs::SetInt("TRELVO_PLAYER_GAME_COUNT1", INT_MAX);
  Engine::Prefs::SetInt("LEVEL1", -5);
  Engine::Prefs::Close();
  std::ofstream(work / "tap.txt") << "f5 tap Canvas/MenuHome/bPlay\n";
  const std::string home = (work / "home.txt").string();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    fs::remove(Prefs());
    ASSERT_EQ(RunGame(10, {"--input", (work / "tap.txt").string(), "--dump-scene", "4:" + home}), 0)
        << Text(work / "stderr.txt");
    const json stored = StoredValues();
    EXPECT_EQ(stored["TRELVO_PLAYER_LAUNCH_COUNT1"], INT_MAX);
    EXPECT_EQ(stored["TRELVO_PLAYER_GAME_COUNT1"], INT_MAX);
    EXPECT_EQ(stored["TRELVO_PLAYER_SAMPLE1"], "\xEF\xBF\xBD(") << "the dump replaces what is not UTF-8";
    EXPECT_THAT(Text(home), testing::HasSubstr("text=\"STAGE 1\""));
    std::vector<json> games;
    for (const json& r : Kind("hub"))
      if (r["report"] == "gameStarted") games.push_back(r);
    EXPECT_THAT(games, testing::ElementsAre(json{{"level", 1}, {"report", "gameStarted"}}));
    std::vector<json> posts = Kind("analytics");
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back()["record"]["device_advertising_id"], "\xEF\xBF\xBD(");
    EXPECT_EQ(posts.back()["record"]["game_ab_testing"], "\xEF\xBF\xBD(");
  }
}

// A copy of the game's content whose ad mediation stand-in fills every load.
fs::path FillingResources(const fs::path& work) {
  const fs::path copy = work / "resources";
  fs::copy(fs::path(INKDOJO_SOURCE_DIR) / "Src/Resources", copy, fs::copy_options::recursive);
  const fs::path asset = copy / "TrelvoConfigData.asset.json";
  json config = json::parse(std::ifstream(asset));
  config["desktopAds"]["fillRate"] = 1.0;
  std::ofstream(asset, std::ios::trunc) << config.dump(2);
  return copy;
}

TEST_F(HeadlessRunTest, TwentyOneLaunchesRecordTheTwentiethLaunchEventOnce) {
  const std::string resources = FillingResources(work).string();
  for (int run = 1; run <= 21; ++run)
    ASSERT_EQ(RunGame(30, {"--resources", resources}), 0) << "run " << run << ": " << Text(work / "stderr.txt");
  EXPECT_EQ(StoredValues()["TRELVO_PLAYER_LAUNCH_COUNT1"], 21);
  std::vector<std::string> recorded;
  std::ifstream in(dataDir / "attribution-events.jsonl");
  for (std::string line; std::getline(in, line);) recorded.push_back(json::parse(line)["event"]);
  EXPECT_THAT(recorded, testing::ElementsAre("20_game_launch"));
}

TEST_F(HeadlessRunTest, ALevelThreePlayGoesThroughTheInterstitialGate) {
  ASSERT_TRUE(Engine::Prefs::Open(dataDir.string()));
  Engine::Prefs::SetInt("LEVEL1", 3);
  Engine::Prefs::Close();
  // Frames of 50 ms: play at once (the run's first request), back home at
  // once (the 20 s interval still runs), play again at 22 s: the ad shows and
  // closes by itself 5 s later, and only then does the game start.
  std::ofstream(work / "taps.txt") << "f5 tap Canvas/MenuHome/bPlay\n"
                                      "f20 tap Canvas/MenuGame/bBack\n"
                                      "f440 tap Canvas/MenuHome/bPlay\n";
  ASSERT_EQ(RunGame(600, {"--dt", "0.05", "--resources", FillingResources(work).string(), "--input",
                          (work / "taps.txt").string()}),
            0)
      << Text(work / "stderr.txt");
  std::vector<std::pair<int, std::string>> states, shows;
  for (const json& line : TraceLines()) {
    if (line["kind"] == "state") states.emplace_back(line["frame"], line["state"]);
    if (line["kind"] == "ads" && line.contains("event") && std::string(line["event"]).rfind("Interstitial", 0) == 0 &&
        line["event"] != "InterstitialLoaded")
      shows.emplace_back(line["frame"], line["event"]);
  }
  using Step = std::pair<int, std::string>;
  EXPECT_THAT(states,
              testing::ElementsAre(Step{1, "Home"}, Step{5, "Playing"}, Step{20, "Home"}, Step{541, "Playing"}));
  EXPECT_THAT(shows, testing::ElementsAre(Step{441, "InterstitialDisplayed"}, Step{441, "InterstitialRevenuePaid"},
                                          Step{541, "InterstitialHidden"}));
  EXPECT_EQ(StoredValues()["INTERSTITIALS_NB1"], 1);
}

}  // namespace
