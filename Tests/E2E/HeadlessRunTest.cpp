// The inkdojo program run headless as a player's machine would run it: a
// subprocess on a temporary data folder, read back through its trace and its
// dumps.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Store/Prefs.h"

#include "ProgramRun.h"

// Drives the built game from outside and judges it by exit status, output, trace, store dump,
// scene dumps and screenshots. Spawn starts the program, Wait collects it, and Run and RunGame
// join the two; Err, TraceLines, Kind and StoredValues then read the files left in the work
// folder. Those files have fixed names, so a run replaces the results of the one before and they
// must be read in between. The data folder stays for the whole test, which is how levels and
// launch counts pass from run to run. Tests that prepare the store do so through Engine::Prefs and
// close it before the program starts.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work = InkDojo::E2E::MakeWorkDir("inkdojo-e2e");
    // Only named here, not created, so a test can tell whether a run made the folder or left it
    // alone.
    dataDir = work / "data";
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown, so cleaning up
    // cannot fail a test that passed.
    fs::remove_all(work, ec);
  }

  static std::string Binary() { return std::string(INKDOJO_BINARY_DIR) + "/Src/inkdojo"; }

  // Starts the program without a shell, in `cwd` (the test's build folder
  // when empty); its output goes to <name>.stdout and <name>.stderr in the work
  // folder. `env` entries ("NAME=value") replace the test's own; "NAME" alone
  // leaves NAME out.
  pid_t Spawn(std::vector<std::string> args, const std::string& name = "run", const fs::path& cwd = {},
              const std::vector<std::string>& env = {}) {
    // The path serves twice: as the program's own argv[0] and, further down, as the file
    // posix_spawn executes. Callers therefore pass options only.
    args.insert(args.begin(), Binary());
    // These pointers lead into the strings of `args`, so `args` must not change until posix_spawn
    // has returned. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    // Without a '=' find gives npos and substr returns the whole entry, so "DISPLAY" and
    // "DISPLAY=:0" both yield the name DISPLAY.
    auto named = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    // Only entries with a value reach the child from here. A bare name adds nothing and does its
    // work in the next loop, where it holds back the inherited variable.
    for (const auto& e : env)
      if (e.find('=') != std::string::npos) envText.push_back(e);
    // Copies the test's own environment except the names listed in `env`. With {"LD_DEBUG=files"},
    // an inherited LD_DEBUG is dropped and PATH goes through, so no name is passed twice on
    // account of a replacement.
    for (char** e = environ; *e; ++e)
      if (std::none_of(env.begin(), env.end(), [&](const std::string& x) { return named(x) == named(*e); }))
        envText.emplace_back(*e);
    // Built only once envText is complete: a push_back that makes the vector grow moves its
    // strings and would leave earlier pointers dangling.
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string out = (work / (name + ".stdout")).string(), err = (work / (name + ".stderr")).string();
    // The child opens both files itself, truncating them, so a second run under the same name
    // starts with empty output and never shows lines of the first.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions are carried out in the order they were added, so the outputs are already open
    // when the folder changes. The program is executed after the change, which means a run with a
    // `cwd` needs Binary() to be an absolute path.
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&files, cwd.c_str());
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns an error number instead of setting errno. A failure becomes -1 here,
    // which Wait accepts and reports as a failed run.
    return spawned == 0 ? pid : -1;
  }
  // Gives the exit status, 0 to 255, or -1 when the program did not start, could not be waited for
  // or was ended by a signal. No real exit status can be mistaken for -1.
  static int Wait(pid_t pid) {
    int status = 0;
    // The check on pid comes first because waitpid takes 0 and negative values as "some child of a
    // group" or "any child", and would then collect a process other than the one asked for.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Runs the program to its end and returns its exit status; its output is
  // in Out() and Err().
  int Run(std::vector<std::string> args, const fs::path& cwd = {}, const std::vector<std::string>& env = {}) {
    return Wait(Spawn(std::move(args), "run", cwd, env));
  }
  std::string Out() const { return Text(work / "run.stdout"); }
  std::string Err() const { return Text(work / "run.stderr"); }

  // A headless run of `frames` frames on the test's data folder.
  int RunGame(int frames, std::vector<std::string> extra = {}) {
    // With --strict in the list a logged error turns the status into 1, so a test that expects 0
    // from RunGame also checks that the run logged no error. Tests that want errors tolerated or a
    // data folder left out call Run.
    std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--data-dir", dataDir.string(),
                                  "--trace",    Trace(),    "--dump-prefs",         Prefs(),      "--strict"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }
  std::string Trace() const { return (work / "trace.jsonl").string(); }
  // The JSON file a run writes on request, not the store itself. Within the tests a plain Prefs
  // means this method, so the store class is spelled Engine::Prefs.
  std::string Prefs() const { return (work / "prefs.json").string(); }

  // Reads whatever parses and drops the rest: with exceptions turned off, a bad line comes back as
  // a discarded value. This lets a test poll the trace of a program still writing, whose last line
  // may be cut short. A missing file gives an empty list.
  std::vector<json> TraceLines(const std::string& path = {}) const {
    std::vector<json> lines;
    std::ifstream in(path.empty() ? Trace() : path);
    std::string line;
    while (std::getline(in, line))
      if (json j = json::parse(line, nullptr, false); !j.is_discarded()) lines.push_back(std::move(j));
    return lines;
  }
  // The trace lines of one kind, without their frame and time stamps.
  std::vector<json> Kind(const std::string& kind) const {
    std::vector<json> out;
    // Each line is taken by value because its stamps are erased below. What remains can be
    // compared whole, so an unexpected extra field fails a test as a wrong value does. Tests that
    // care about frames go to TraceLines instead.
    for (json j : TraceLines())
      if (j["kind"] == kind) {
        j.erase("frame");
        j.erase("time");
        j.erase("kind");
        out.push_back(j);
      }
    return out;
  }
  // Parsing throws when the dump is missing or empty, so this is called after a run that has been
  // checked to end well.
  json StoredValues() const { return json::parse(std::ifstream(Prefs())); }
  // A file that does not exist reads as an empty string, so the caller's comparison fails and
  // nothing is thrown.
  std::string Text(const fs::path& file) const {
    std::stringstream s;
    s << std::ifstream(file).rdbuf();
    return s.str();
  }

  fs::path work;
  fs::path dataDir;
};

TEST_F(HeadlessRunTest, AFreshFolderStartsAtHomeWithTheHubUpAndOneLaunch) {
  ASSERT_EQ(RunGame(10), 0) << Err();
  EXPECT_THAT(Kind("state"), testing::ElementsAre(json{{"state", "Home"}, {"value", 1}}));
  bool hubUp = false;
  for (const json& line : Kind("log")) {
    // Or-ed together over the lines, since the message may stand anywhere among the log lines and
    // one match is enough.
    hubUp |= line["message"] == "[Corvane] TrelvoManager : Initialize !";
    // Stricter than --strict, which counts errors: a warning would leave the exit status at 0 but
    // fails here.
    EXPECT_EQ(line["level"], "Info") << "the shipped content loads without a complaint: " << line["message"];
  }
  EXPECT_TRUE(hubUp);
  EXPECT_EQ(StoredValues()["TRELVO_PLAYER_LAUNCH_COUNT1"], 1);
  // Frames are counted from 1 and the run was given 10, so a higher number would mean it went on
  // past its limit.
  for (const json& line : TraceLines()) EXPECT_LE(line["frame"].get<int>(), 10);
}

TEST_F(HeadlessRunTest, ThreeRunsOnOneFolderCountThreeLaunchesAndKeepTheFirstRunsTimestamp) {
  ASSERT_EQ(RunGame(10), 0) << Err();
  // Without this check the value written below could be the first one under that key, and the last
  // expectation would say nothing about what the first run stored.
  ASSERT_TRUE(StoredValues().contains("TIMESTAMP1"));
  // Runs follow each other within a second, so the first run's stamp is
  // moved into the past: a later run that rewrote it would show.
  ASSERT_TRUE(Engine::Prefs::Open(dataDir.string()));
  Engine::Prefs::SetInt("TIMESTAMP1", 1700000000);
  // Closed before the program starts again, so that test and program do not have the store open at
  // the same time.
  Engine::Prefs::Close();
  // Both runs write the same dump file. The one read afterwards is the third run's, which is why
  // the count must be 3.
  ASSERT_EQ(RunGame(10), 0);
  ASSERT_EQ(RunGame(10), 0);
  const json third = StoredValues();
  EXPECT_EQ(third["TRELVO_PLAYER_LAUNCH_COUNT1"], 3);
  EXPECT_EQ(third["TIMESTAMP1"], 1700000000);
}

TEST_F(HeadlessRunTest, AScriptedTapOnPlayStartsAGameAtLevelOne) {
  std::ofstream(work / "tap.txt") << "# the play button of the home menu\nf5 tap Canvas/MenuHome/bPlay\n";
  const std::string dump = (work / "scene.txt").string();
  // The scene is dumped at frame 8, after the tap at frame 5 has switched the menus and before the
  // run ends at frame 10.
  ASSERT_EQ(RunGame(10, {"--input", (work / "tap.txt").string(), "--dump-scene", "8:" + dump}), 0) << Err();
  EXPECT_THAT(Kind("state"),
              testing::ElementsAre(json{{"state", "Home"}, {"value", 1}}, json{{"state", "Playing"}, {"value", 2}}));
  std::vector<json> games;
  // The program's launch is reported under the same kind, so it is left out to compare the reports
  // about games alone.
  for (const json& r : Kind("hub"))
    if (r["report"] != "launch") games.push_back(r);
  EXPECT_THAT(games, testing::ElementsAre(json{{"level", 1}, {"report", "gameStarted"}}));

  const std::string scene = Text(dump);
  EXPECT_THAT(scene, testing::HasSubstr("Canvas/MenuGame [active]"));
  EXPECT_THAT(scene, testing::HasSubstr("Canvas/MenuHome [inactive]"));
  EXPECT_THAT(scene, testing::HasSubstr("text=\"STAGE 1\""));
}

// HTTP, fonts and image codecs are opened when first used: a headless
// game without a picture or a server (the shipped configuration's addresses
// are placeholders under .invalid) opens none of them; a screenshot opens the
// font and picture libraries it draws and writes with.
TEST_F(HeadlessRunTest, AHeadlessGameOpensOnlyTheLibrariesItUses) {
  const std::vector<std::string> lazy{"libcurl.so.4", "libSDL2_ttf-2.0.so.0", "libSDL2_image-2.0.so.0"};
  std::ofstream(work / "tap.txt") << "f5 tap Canvas/MenuHome/bPlay\n";
  // LD_DEBUG=files makes the dynamic loader write each library it opens to stderr, which ends up
  // in Err(). RunGame has no way to pass an environment, hence the full argument list.
  ASSERT_EQ(Run({"--headless", "--frames", "60", "--data-dir", dataDir.string(), "--input", (work / "tap.txt").string(),
                 "--strict"},
                {}, {"LD_DEBUG=files"}),
            0)
      << Err();
  // Kept in a variable because the screenshot run below overwrites run.stderr.
  const std::string played = Err();
  // Shows that the loader's report is really there. If it were empty, the checks for absent
  // libraries would pass without having tested anything.
  ASSERT_THAT(played, testing::HasSubstr("libsqlite3.so.0")) << "the loader reports what it opens";
  for (const std::string& lib : lazy) EXPECT_THAT(played, testing::Not(testing::HasSubstr(lib)));

  const fs::path shot = work / "shot.png";
  ASSERT_EQ(Run({"--headless", "--frames", "2", "--data-dir", dataDir.string(), "--screenshot", "2:" + shot.string(),
                 "--strict"},
                {}, {"LD_DEBUG=files"}),
            0)
      << Err();
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_THAT(Err(), testing::HasSubstr("libSDL2_ttf-2.0.so.0"));
  EXPECT_THAT(Err(), testing::HasSubstr("libSDL2_image-2.0.so.0"));
  // Drawing a picture needs the font and image libraries but no network, so the HTTP library must
  // stay unopened in this run too.
  EXPECT_THAT(Err(), testing::Not(testing::HasSubstr("libcurl.so.4")));
}

// A game left with the back button ends without a result, so the next Play
// is counted as a game of its own.
TEST_F(HeadlessRunTest, BackThenPlayCountsTwoGames) {
  std::ofstream(work / "back.txt") << "f5 tap Canvas/MenuHome/bPlay\nf10 tap Canvas/MenuGame/bBack\n"
                                      "f15 tap Canvas/MenuHome/bPlay\n";
  ASSERT_EQ(RunGame(20, {"--input", (work / "back.txt").string()}), 0) << Err();
  std::vector<json> games;
  for (const json& r : Kind("hub"))
    if (r["report"] != "launch") games.push_back(r);
  // The order matters as much as the content: the abandoned game has to be reported before the
  // second one starts, not at the end of the run.
  EXPECT_THAT(games, testing::ElementsAre(json{{"level", 1}, {"report", "gameStarted"}},
                                          json{{"level", 1}, {"report", "gameAbandoned"}},
                                          json{{"level", 1}, {"report", "gameStarted"}}));
  // The abandoned game still counts, so one start at frame 5 and one at frame 15 give 2.
  EXPECT_EQ(StoredValues()["TRELVO_PLAYER_GAME_COUNT1"], 2);
}

TEST_F(HeadlessRunTest, AScreenshotIsAPngAndHelpListsTheHarnessOptions) {
  const fs::path shot = work / "home.png";
  ASSERT_EQ(RunGame(5, {"--screenshot", "5:" + shot.string()}), 0) << Err();
  std::ifstream png(shot, std::ios::binary);
  char magic[8] = {};
  png.read(magic, 8);
  // A PNG file begins with the byte 0x89 followed by the letters PNG, so the comparison skips one
  // byte. The buffer starts zeroed, so a missing or too short file fails the comparison.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  ASSERT_EQ(Run({"--help"}), 0);
  const std::string help = Out();
  for (const char* option : {"--headless", "--frames", "--dt", "--seed", "--data-dir", "--input", "--trace",
                             "--dump-prefs", "--dump-scene", "--screenshot", "--help"})
    EXPECT_THAT(help, testing::HasSubstr(option));
  // Status 2 stands for a command line that is refused; a run that was accepted but went wrong
  // ends with 1. Other tests here rely on the same difference.
  EXPECT_EQ(Run({"--headless", "--dump-scene", "zero:file"}), 2) << "a malformed FRAME:FILE is refused";
}

TEST_F(HeadlessRunTest, ASecondCopyOnTheSameFolderStopsTouchingNothingAndAKilledOneLeavesNoLock) {
  // The first copy runs until it is killed.
  const pid_t first = Spawn(
      {"--headless", "--frames", "100000000", "--data-dir", dataDir.string(), "--trace", Trace(), "--strict"}, "first");
  ASSERT_GT(first, 0);
  bool home = false;
  // Polls for up to 600 x 50 ms = 30 s. Once the Home state is in the trace, the first copy is
  // past its start and holds the data folder, so the second copy is sure to meet it.
  for (int i = 0; i < 600 && !home; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    home = !Kind("state").empty();
  }
  ASSERT_TRUE(home) << Text(work / "first.stderr");
  // Taken while the first copy sits idle at Home, to be compared after the second copy has come
  // and gone.
  const std::string log = Text(dataDir / "inkdojo.log");
  const fs::path secondTrace = work / "second.jsonl", secondPrefs = work / "second.json";

  // The second copy gets a trace and dump of its own, so finding neither file proves that it
  // stopped before opening its outputs. It must not write to the first copy's trace, which is
  // still in use.
  EXPECT_EQ(Run({"--headless", "--frames", "5", "--data-dir", dataDir.string(), "--trace", secondTrace.string(),
                 "--dump-prefs", secondPrefs.string()}),
            1);
  EXPECT_EQ(Err(), fmt::format("[Error] Ink Dojo is already running on the data folder {} (process {}). Close that "
                               "copy first, or give this one another --data-dir.\n",
                               dataDir.string(), first));
  EXPECT_EQ(Text(dataDir / "inkdojo.log"), log) << "not a line of the second copy in the folder's log";
  EXPECT_FALSE(fs::exists(secondTrace));
  EXPECT_FALSE(fs::exists(secondPrefs));

  kill(first, SIGKILL);
  // A process ended by SIGKILL has no exit status, so Wait gives -1. The wait also makes sure the
  // process is gone before the next run takes the same folder.
  EXPECT_EQ(Wait(first), -1);
  ASSERT_EQ(RunGame(5), 0) << Err();
  // The refused copy must not have counted itself: three starts on this folder, two launches.
  EXPECT_EQ(StoredValues()["TRELVO_PLAYER_LAUNCH_COUNT1"], 2) << "the killed copy's launch and this one";
}

TEST_F(HeadlessRunTest, StrictFailsARunThatLoggedAnErrorSuchAsABrokenStageTemplate) {
  const fs::path resources = work / "Resources";
  // The templates are spoilt in a private copy, so the build's own resources stay intact for other
  // tests.
  fs::copy(fs::path(INKDOJO_BINARY_DIR) / "Resources", resources, fs::copy_options::recursive);
  // Each template is replaced by a JSON object that breaks off after its first member, so
  // whichever map the program loads cannot be parsed.
  for (const auto& entry : fs::directory_iterator(resources / "Maps"))
    std::ofstream(entry.path(), std::ios::trunc) << "{ \"name\": \"Map\", ";
  std::vector<std::string> args{"--headless",  "--frames",        "5", "--data-dir", dataDir.string(),
                                "--resources", resources.string()};
  // The same arguments run twice, with --strict as the only difference, so the change from 0 to 1
  // comes from that option and not from the spoilt files.
  EXPECT_EQ(Run(args), 0) << "without --strict a logged error is only a line";
  args.push_back("--strict");
  EXPECT_EQ(Run(args), 1);
  // The summary must be the last line on stderr and must follow other output, hence the line
  // breaks at both ends. The pattern takes "1 error" as well as "2 errors".
  EXPECT_THAT(Err(), testing::ContainsRegex("\n--strict: [0-9]+ errors? logged during the run\n$"));
  EXPECT_THAT(Err(), testing::HasSubstr("Maps/Map"));
}

TEST_F(HeadlessRunTest, ASceneRunShowsThatSceneAloneAndLeavesTheDataFolderBe) {
  // No --data-dir is passed. XDG_DATA_HOME is pointed at a folder that does not exist yet, so a
  // program falling back to its default place would create it where the test can see it.
  const fs::path xdg = work / "xdg", shot = work / "demo.png", dump = work / "scene.txt";
  ASSERT_EQ(Run({"--headless", "--scene", "Demo", "--frames", "3", "--trace", Trace(), "--screenshot",
                 "3:" + shot.string(), "--dump-scene", "3:" + dump.string(), "--strict"},
                {}, {"XDG_DATA_HOME=" + xdg.string()}),
            0)
      << Err();
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_THAT(Text(dump), testing::HasSubstr("DemoStroke"));
  EXPECT_FALSE(fs::exists(xdg)) << "no data folder, store or log for a scene on its own";
  EXPECT_TRUE(Kind("hub").empty()) << "nor the services";
  EXPECT_TRUE(Kind("state").empty());

  // An unknown scene is found out only on loading, after the command line was accepted, so the
  // status is 1 and not 2.
  EXPECT_EQ(Run({"--headless", "--scene", "Nowhere", "--frames", "3"}, {}, {"XDG_DATA_HOME=" + xdg.string()}), 1);
  EXPECT_THAT(Err(), testing::HasSubstr("The scene 'Nowhere' could not be loaded"));
}

TEST_F(HeadlessRunTest, PathsOnTheCommandLineAreTheCallersAndStepsThatCannotBeRunAreRefused) {
  const fs::path caller = work / "caller";
  fs::create_directories(caller);
  std::ofstream(caller / "tap.txt") << "f3 tap Canvas/MenuHome/bPlay\n";
  // Every path here is relative and the program is started in `caller`, so input, data folder,
  // trace and picture must all be resolved against that folder.
  ASSERT_EQ(Run({"--headless", "--frames", "6", "--data-dir", "reldata", "--input", "tap.txt", "--trace", "trace.jsonl",
                 "--screenshot", "6:shot.png", "--strict"},
                caller),
            0)
      << Err();
  EXPECT_TRUE(fs::exists(caller / "reldata" / "prefs.sqlite"));
  EXPECT_TRUE(fs::exists(caller / "shot.png"));
  std::vector<json> states;
  for (const json& line : TraceLines((caller / "trace.jsonl").string()))
    if (line["kind"] == "state") states.push_back(line["state"]);
  EXPECT_EQ(states, (std::vector<json>{"Home", "Playing"}));

  // The first three are numbers to a parser but useless as a time step: not a number, far too
  // long, far too short. The last is no number at all. All four must end with 2 before anything
  // runs.
  for (const char* step : {"nan", "1e300", "1e-9", "abc"}) {
    SCOPED_TRACE(step);
    EXPECT_EQ(Run({"--headless", "--data-dir", dataDir.string(), "--dt", step}), 2);
    EXPECT_THAT(Err(), testing::StartsWith(std::string("--dt ") + step + ": "));
    EXPECT_LT(Err().size(), 120u) << "one line, no 309-digit range";
  }
  // An ordinary file stands where the folder should be. The whole of stderr is compared, so the
  // refusal must be the only line printed.
  std::ofstream(work / "a-file") << "x";
  EXPECT_EQ(Run({"--headless", "--data-dir", (work / "a-file").string()}), 2);
  EXPECT_EQ(Err(), "--data-dir " + (work / "a-file").string() + ": is a file, not a folder\n");
}

TEST_F(HeadlessRunTest, TheReadmeExampleRunsAsWritten) {
  // The command under "The headless harness", run from a checkout's root:
  // only the binary's place and the data folder differ.
  std::ifstream readme(std::string(INKDOJO_SOURCE_DIR) + "/README.md");
  std::string line, command;
  bool harness = false, inBlock = false;
  // A small state machine: `harness` is set anew at each second-level heading, and within the
  // wanted section the first code fence opens the block and the next one ends the loop. Deeper
  // headings do not match "## " and leave the section as it is.
  while (std::getline(readme, line)) {
    if (line.rfind("## ", 0) == 0) harness = line == "## The headless harness";
    if (!harness) continue;
    if (line.rfind("```", 0) == 0) {
      if (inBlock) break;
      inBlock = true;
      continue;
    }
    // Drops the backslash and joins the lines with nothing in between. The words stay apart only
    // through the space before the backslash or the indentation of the next line.
    if (inBlock) command += line.back() == '\\' ? line.substr(0, line.size() - 1) : line;
  }
  std::istringstream words(command);
  // Splits on white space alone, as no shell is involved. Quotes or variables in the README's
  // command would reach the program literally.
  std::vector<std::string> args{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
  ASSERT_GT(args.size(), 2u) << command;
  EXPECT_EQ(args.front(), "build/release/Src/inkdojo");
  // Spawn puts the real binary in front, so the README's own first word has to go once it has been
  // checked.
  args.erase(args.begin());
  auto dir = std::find(args.begin(), args.end(), "--data-dir");
  ASSERT_NE(dir, args.end());
  *std::next(dir) = dataDir.string();
  // With --strict present, the exit status 0 expected below also means that the example logs no
  // error.
  EXPECT_NE(std::find(args.begin(), args.end(), "--strict"), args.end());

  const fs::path checkout = work / "checkout";
  fs::create_directories(checkout / "docs");
  // Without the recursive option this copies the files directly inside docs/examples and none of
  // its subfolders. The command names them relative to the checkout, so they must sit at the same
  // relative path.
  fs::copy(std::string(INKDOJO_SOURCE_DIR) + "/docs/examples", checkout / "docs" / "examples");
  ASSERT_EQ(Run(args, checkout), 0) << Err();
  for (const char* output : {"trace.jsonl", "prefs.json", "scene.txt", "home.png"})
    EXPECT_TRUE(fs::exists(checkout / output)) << output;
  std::vector<json> states;
  for (const json& l : TraceLines((checkout / "trace.jsonl").string()))
    if (l["kind"] == "state") states.push_back(l["state"]);
  EXPECT_EQ(states, (std::vector<json>{"Home", "Playing"})) << "the example script taps PLAY";
}

TEST_F(HeadlessRunTest, WithoutADisplayTheWindowBuildSaysHowToRunHeadlessAndNothingElse) {
  // Bare names take the variables out of the child's environment, so the result is the same on a
  // desktop and on a build machine without a screen.
  EXPECT_EQ(Run({"--data-dir", dataDir.string()}, {}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_AUDIODRIVER"}), 1);
  EXPECT_EQ(Err(),
            "No display found. Run without a window instead, for example:\n"
            "  tools/play --headless --frames 120 --screenshot 60:shot.png\n"
            "or under a virtual display:\n"
            "  xvfb-run -a tools/play\n");
  EXPECT_FALSE(fs::exists(dataDir)) << "nor does it make the data folder";
}

// Values a damaged or tampered store may hold: a string that is not UTF-8,
// counters at the top of their range and a level below 1. Each run still
// plays, quits, posts its session and writes its dump, and the next one too.
TEST_F(HeadlessRunTest, HostileStoredValuesNeitherEndTheRunNorStick) {
  fs::create_directories(dataDir);
  ASSERT_TRUE(Engine::Prefs::Open(dataDir.string()));
  // 0xC3 opens a two-byte UTF-8 sequence, but 0x28, the character "(", cannot continue one. The
  // dump must therefore hold the replacement character, bytes EF BF BD, followed by the intact
  // "(".
  Engine::Prefs::SetString("TRELVO_PLAYER_SAMPLE1", "\xC3\x28");
  Engine::Prefs::SetString("ADVERTISING_ID1", "\xC3\x28");
  Engine::Prefs::SetInt("TRELVO_PLAYER_LAUNCH_COUNT1", INT_MAX);
  Engine::Prefs::SetInt("TRELVO_PLAYER_GAME_COUNT1", INT_MAX);
  Engine::Prefs::SetInt("LEVEL1", -5);
  Engine::Prefs::Close();
  std::ofstream(work / "tap.txt") << "f5 tap Canvas/MenuHome/bPlay\n";
  const std::string home = (work / "home.txt").string();
  // The second pass starts from what the first one wrote back, which shows that the store stays
  // usable and not just that one start survives.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // The old dump is removed first, otherwise a second run that wrote none would be judged by the
    // first run's file.
    fs::remove(Prefs());
    // The scene is taken at frame 4, one frame before the tap, so the label checked is the home
    // menu's. It must read STAGE 1 although the stored level is -5.
    ASSERT_EQ(RunGame(10, {"--input", (work / "tap.txt").string(), "--dump-scene", "4:" + home}), 0) << Err();
    const json stored = StoredValues();
    // Both counters already stand at the top of int and must stay there: one more launch and one
    // more game may not wrap them round to a negative number.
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

TEST_F(HeadlessRunTest, TheDataFolderAndEverythingInItAreTheUsersAlone) {
  // Two levels are missing, `data` and `nested`, so the check covers the parent folder the program
  // has to make on the way as well as the data folder itself.
  ASSERT_EQ(Run({"--headless", "--frames", "10", "--data-dir", (dataDir / "nested").string()}), 0)
      << Text(work / "stderr.txt");
  std::vector<std::string> seen;
  for (const fs::path& folder : {dataDir, dataDir / "nested"}) {
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask keeps the nine permission bits and drops the file type. Folders need the execute
    // bit to be entered, so they are 0700 and files 0600.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_directory()) continue;
      ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
      seen.push_back(entry.path().filename().string());
    }
  }
  // Makes sure the loop above did look at files: with an empty folder every permission check would
  // pass unseen.
  EXPECT_THAT(seen, testing::IsSupersetOf({"device-id", "prefs.sqlite", "inkdojo.log"}));
}

// A copy of the game's content whose ad mediation stand-in fills every load.
// A copy of the game's resources whose configuration asset has `patch`
// merged into it.
fs::path ConfiguredResources(const fs::path& work, const json& patch) {
  const fs::path copy = work / "resources";
  // Works once per test: without an overwrite option fs::copy throws when the files are already
  // there.
  fs::copy(fs::path(INKDOJO_SOURCE_DIR) / "Src/Resources", copy, fs::copy_options::recursive);
  const fs::path asset = copy / "TrelvoConfigData.asset.json";
  json config = json::parse(std::ifstream(asset));
  // A merge patch goes down into objects and replaces everything else whole, arrays included.
  // {"desktopAds": {"fillRate": 1.0}} thus changes that one value and keeps its neighbours, while
  // a null would remove a key.
  config.merge_patch(patch);
  std::ofstream(asset, std::ios::trunc) << config.dump(2);
  return copy;
}

fs::path FillingResources(const fs::path& work) {
  return ConfiguredResources(work, {{"desktopAds", {{"fillRate", 1.0}}}});
}

TEST_F(HeadlessRunTest, TwentyOneLaunchesRecordTheTwentiethLaunchEventOnce) {
  const std::string resources = FillingResources(work).string();
  // One run more than the event needs: if launch 21 recorded it again, the file, which stays in
  // the data folder over all runs, would hold a second line.
  for (int run = 1; run <= 21; ++run)
    ASSERT_EQ(RunGame(30, {"--resources", resources}), 0) << "run " << run << ": " << Err();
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
  // At 0.05 s a frame, frame 440 is 22 s into the run and 600 frames make 30 s. The ad shown at
  // frame 441 closes 5 s = 100 frames later, at 541, which leaves room to see the game start.
  ASSERT_EQ(RunGame(600, {"--dt", "0.05", "--resources", FillingResources(work).string(), "--input",
                          (work / "taps.txt").string()}),
            0)
      << Err();
  std::vector<std::pair<int, std::string>> states, shows;
  for (const json& line : TraceLines()) {
    if (line["kind"] == "state") states.emplace_back(line["frame"], line["state"]);
    // Lines about ads do not all carry an event, so its presence is tested before it is read as a
    // string. Loading is left out because only showing and closing are compared by frame.
    if (line["kind"] == "ads" && line.contains("event") && std::string(line["event"]).rfind("Interstitial", 0) == 0 &&
        line["event"] != "InterstitialLoaded")
      shows.emplace_back(line["frame"], line["event"]);
  }
  using Step = std::pair<int, std::string>;
  // The second Playing belongs to frame 541, the frame in which the ad is hidden, and not to 440,
  // when PLAY was tapped.
  EXPECT_THAT(states,
              testing::ElementsAre(Step{1, "Home"}, Step{5, "Playing"}, Step{20, "Home"}, Step{541, "Playing"}));
  EXPECT_THAT(shows, testing::ElementsAre(Step{441, "InterstitialDisplayed"}, Step{441, "InterstitialRevenuePaid"},
                                          Step{541, "InterstitialHidden"}));
  EXPECT_EQ(StoredValues()["INTERSTITIALS_NB1"], 1);
}

// The developer tools through the program, with taps and typing only: the
// settings button, two quick taps on the version line, the password typed
// into the keyboard's overlay, then "Go to level ..." with 12.
TEST_F(HeadlessRunTest, TheDebugWindowJumpsToALevelAndWinsAStage) {
  const std::string panel = "TrelvoManager/SettingsCanvas/Content/Panel/";
  const std::string window = "TrelvoManager/SettingsCanvas/DebugWindow/";
  const std::string tools = window + "CheatsWindow/cheatsContent/";
  // Takes the menu's name because both the home and the game menu have a settings button. The
  // version line is tapped 5 and 10 frames later, close enough together to count as a double tap.
  auto openTools = [&](int frame, const std::string& menu) {
    return fmt::format("f{} tap Canvas/{}/bSetting\nf{} tap {}bVersion\nf{} tap {}bVersion\n", frame, menu, frame + 5,
                       panel, frame + 10, panel);
  };
  // Closes from the inside out: the tools window first, then the settings panel beneath it.
  auto closeTools = [&](int frame) {
    return fmt::format("f{} tap {}CheatsWindow/bClose\nf{} tap {}bClose\n", frame, window, frame + 3, panel);
  };
  std::ofstream(work / "level.txt") << openTools(10, "MenuHome")                                    //
                                    << "f30 tap " << window << "PwdPopup/pwdInput\n"                //
                                    << "f32 type inkdojo-placeholder\nf34 key enter\n"              //
                                    << "f36 tap " << window << "PwdPopup/bPwdOk\n"                  //
                                    << "f40 tap " << tools << "bGoToLevel\n"                        //
                                    << "f42 tap " << window << "CheatsWindow/bMediationDebugger\n"  // under the popup
                                    << "f44 tap " << window << "CustomInputWindow/Card/customInput\n"  //
                                    << "f46 key backspace\nf47 type 12\nf48 key enter\n"               //
                                    << "f50 tap " << window << "CustomInputWindow/Card/bInputOk\n"     //
                                    << closeTools(55);
  const std::string dump = (work / "scene.txt").string();
  ASSERT_EQ(RunGame(70, {"--input", (work / "level.txt").string(), "--dump-scene", "65:" + dump}), 0) << Err();
  // The second Home comes from the jump, which enters the home state again and does not start a
  // stage.
  EXPECT_THAT(Kind("state"),
              testing::ElementsAre(json{{"state", "Home"}, {"value", 1}}, json{{"state", "Home"}, {"value", 1}}));
  const std::string scene = Text(dump);
  // Cuts out the text of this one label, from its own entry to the end of its text line, so that
  // STAGE 12 elsewhere in the dump cannot satisfy the check.
  const size_t home = scene.find("Canvas/MenuHome/tLevel [active]");
  ASSERT_NE(home, std::string::npos);
  EXPECT_THAT(scene.substr(home, scene.find('\n', scene.find("text=", home)) - home),
              testing::HasSubstr("text=\"STAGE 12\""));
  const json stored = StoredValues();
  EXPECT_EQ(stored.value("LEVEL1", 0), 12);
  EXPECT_EQ(stored.value("DEBUG_OPENED1", 0), 1);
  EXPECT_FALSE(stored.contains("MAPLEVEL1")) << "the map counter is not touched";
  for (const json& line : Kind("ads"))
    EXPECT_NE(line.value("call", ""), "ShowMediationDebugger") << "the popup's backdrop takes the tap";
  for (const json& line : Kind("log"))
    EXPECT_EQ(std::string(line["message"]).find("inkdojo-placeholder"), std::string::npos) << "never logged";

  // The next run: the tools open without the password. "Win Level" does
  // nothing at home, and wins the stage once one runs.
  std::ofstream(work / "win.txt") << openTools(10, "MenuHome") << "f25 tap " << tools << "bWinLevel\n"
                                  << closeTools(28) << "f40 tap Canvas/MenuHome/bPlay\n"
                                  << openTools(50, "MenuGame") << "f65 tap " << tools << "bWinLevel\n";
  ASSERT_EQ(RunGame(75, {"--input", (work / "win.txt").string()}), 0) << Err();
  std::vector<std::pair<int, std::string>> states;
  for (const json& line : TraceLines())
    if (line["kind"] == "state") states.emplace_back(line["frame"], line["state"]);
  using Step = std::pair<int, std::string>;
  // No Win between frames 1 and 40 shows that the tap at frame 25, made at home, had no effect;
  // the one at 65, during the stage, took effect in the same frame.
  EXPECT_THAT(states, testing::ElementsAre(Step{1, "Home"}, Step{40, "Playing"}, Step{65, "Win"}));
  // The first run left level 12 in the store and winning that stage moves it on by one.
  EXPECT_EQ(StoredValues()["LEVEL1"], 13);
}

// Moving the device into another A/B sample through the developer tools: the
// store is emptied (nothing written back on the way out), the sample stored,
// the program ends, and the next start runs in that sample.
TEST_F(HeadlessRunTest, ChoosingAnABSampleEmptiesTheStoreAndQuitsIntoThatSample) {
  ASSERT_TRUE(Engine::Prefs::Open(dataDir.string()));
  Engine::Prefs::SetInt("LEVEL1", 7);
  Engine::Prefs::SetInt("CURRENCY_GOLD1", 900);
  Engine::Prefs::SetInt("SOUNDMUSIC1", 0);
  // Marks the tools as already unlocked, so the script can go straight from the version line to
  // the sample button without typing a password.
  Engine::Prefs::SetInt("DEBUG_OPENED1", 1);
  Engine::Prefs::Close();
  const std::string resources = ConfiguredResources(work, {{"ABSamples", {"fast", "slow"}}}).string();
  const std::string panel = "TrelvoManager/SettingsCanvas/Content/Panel/";
  const std::string window = "TrelvoManager/SettingsCanvas/DebugWindow/";
  std::ofstream(work / "ab.txt") << "f5 tap Canvas/MenuHome/bPlay\n"
                                 << "f10 tap Canvas/MenuGame/bSetting\n"
                                 << "f15 tap " << panel << "bVersion\nf20 tap " << panel << "bVersion\n"
                                 << "f25 tap " << window << "CheatsWindow/bChooseAB\n"
                                 << "f30 tap " << window << "ABInputWindow/Card/bAbOk\n";
  // Far more frames are allowed than the script needs, so an end at frame 30 can only come from
  // the choice itself.
  ASSERT_EQ(RunGame(200, {"--resources", resources, "--input", (work / "ab.txt").string()}), 0) << Err();
  int last = 0;
  for (const json& line : TraceLines()) last = std::max(last, int(line["frame"]));
  EXPECT_EQ(last, 30) << "the program ends with the choice";
  // Compares the whole dump, not single keys: any value saved again during shutdown would show up
  // as an extra entry.
  EXPECT_EQ(StoredValues(), (json{{"TRELVO_PLAYER_SAMPLE1", "1-control"}}));

  const std::string dump = (work / "scene.txt").string();
  ASSERT_EQ(RunGame(5, {"--resources", resources, "--dump-scene", "3:" + dump}), 0) << Err();
  const json stored = StoredValues();
  EXPECT_EQ(stored["TRELVO_PLAYER_SAMPLE1"], "1-control") << "kept: not drawn again";
  EXPECT_FALSE(stored.contains("LEVEL1"));
  EXPECT_FALSE(stored.contains("DEBUG_OPENED1")) << "the tools lock again";
  EXPECT_THAT(Text(dump), testing::HasSubstr("  sdk2.6.0 (1-control)\""));
}

// A copy of the game's resources whose first stage lays out `preset` in
// every wave.
fs::path ResourcesWithFirstPreset(const fs::path& work, const std::string& preset) {
  const fs::path copy = work / "resources";
  fs::copy(fs::path(INKDOJO_SOURCE_DIR) / "Src/Resources", copy, fs::copy_options::recursive);
  const fs::path stage = copy / "Maps/Map0.prefab.json";
  json map = json::parse(std::ifstream(stage));
  // Only overrides of type "Map" carry the waves; the rest pass through unchanged. Each wave's
  // list is cut to a single preset, so the layout no longer depends on which entry the game picks.
  for (json& o : map["overrides"])
    if (o.value("type", "") == "Map")
      for (json& wave : o["mapLevels"]) wave["targetPresetPrefabs"] = json::array({{{"asset", "Presets/" + preset}}});
  std::ofstream(stage, std::ios::trunc) << map.dump(2);
  return copy;
}

// A scripted stroke through the three dots of the first drawing phase, each
// point on a dot as the game has laid it out: the phase opens with its
// countdown full, and the stroke ends on the third dot as the finisher.
TEST_F(HeadlessRunTest, AScriptedStrokeThroughEveryDotIsTheFinisher) {
  const std::string dots = "Canvas/MenuGame/MiniGamePanel/Targets/Line3/";
  std::ofstream(work / "stroke.txt") << "f5 tap Canvas/MenuHome/bPlay\n"
                                     << "f300 down " << dots << "Attack1\n"
                                     << "f303 move " << dots << "Attack2\n"
                                     << "f306 move " << dots << "Attack3\n"
                                     << "f309 up " << dots << "Attack3\n";
  // The three dots are reached at frames 300, 303 and 306. The stroke is over at 306, so the
  // release at 309 must add nothing to the trace, and 320 frames are enough to see that.
  ASSERT_EQ(RunGame(320, {"--resources", ResourcesWithFirstPreset(work, "Line3").string(), "--input",
                          (work / "stroke.txt").string()}),
            0)
      << Err();
  std::vector<json> phase;
  // Not read through Kind, because two kinds are wanted in their common order and the frames are
  // part of what is compared.
  for (json line : TraceLines()) {
    if (line["kind"] != "panel" && line["kind"] != "stroke") continue;
    line.erase("time");
    phase.push_back(line);
  }
  ASSERT_EQ(phase.size(), 4u) << Text(Trace());
  json open = phase[0];
  // The frame of the opening depends on how long the game takes to reach the phase. The later
  // frames are fixed by the script and stay in the comparison.
  open.erase("frame");
  EXPECT_EQ(
      open,
      (json{{"kind", "panel"}, {"event", "open"}, {"timer", "05:00"}, {"attackTargets", 3}, {"preset", "Line3"}}));
  EXPECT_THAT(std::vector<json>(phase.begin() + 1, phase.end()),
              testing::ElementsAre(
                  json{{"frame", 300}, {"kind", "stroke"}, {"event", "start"}},
                  json{{"frame", 306}, {"kind", "stroke"}, {"event", "end"}, {"hits", 3}, {"reason", "finisher"}},
                  json{{"frame", 306},
                       {"kind", "panel"},
                       {"event", "close"},
                       {"timer", "05:00"},
                       {"attackTargets", 3},
                       {"preset", "Line3"}}));
}

}  // namespace
