// The store under SIGKILL: the whole game runs headless through a scripted
// session (games started and abandoned, taps) and is killed at a random
// moment, again and again on one data folder. After every kill the store
// opens, passes SQLite's integrity check, no counter has gone backwards and
// the launch count the killed run reported is still there. The default run
// kills 20 times; tools/soak sets INKDOJO_KILLS (1,000 there) and
// INKDOJO_KILL_SEED.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ProgramRun.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The counters that only ever grow in this session: launches, games, the
// stage level, the gold (nothing in the script spends it) and the store's
// own count of opens.
const std::vector<std::string> COUNTERS = {"TRELVO_PLAYER_LAUNCH_COUNT1", "TRELVO_PLAYER_GAME_COUNT1", "LEVEL1",
                                           "CURRENCY_GOLD1", "user_version"};

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// What the store holds, read as the next start would find it.
struct StoreState {
  bool opened = false;
  std::string integrity;
  std::map<std::string, long long> counters;
};

StoreState ReadStore(const fs::path& file) {
  StoreState s;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return s;
  }
  s.opened = true;
  auto one = [&](const std::string& sql, const std::string& key) -> std::optional<std::string> {
    sqlite3_stmt* st = nullptr;
    std::optional<std::string> out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      if (!key.empty()) sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    return out;
  };
  s.integrity = one("PRAGMA integrity_check", "").value_or("no answer");
  for (const std::string& key : COUNTERS) {
    auto v =
        key == "user_version" ? one("PRAGMA user_version", "") : one("SELECT value FROM prefs WHERE key = ?1", key);
    s.counters[key] = v ? std::atoll(v->c_str()) : 0;
  }
  sqlite3_close(db);
  return s;
}

class StoreKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work = InkDojo::E2E::MakeWorkDir("inkdojo-kill");
    data = work / "data";
    // Games started and abandoned over and over, with taps between them.
    std::ofstream script(work / "session.txt");
    for (int i = 0; i < 40; ++i) {
      const int f = 5 + i * 30;
      script << fmt::format("f{} tap Canvas/MenuHome/bPlay\nf{} tap 540 1200\nf{} tap Canvas/MenuGame/bBack\n", f,
                            f + 8, f + 20);
    }
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(work, ec);
  }

  pid_t Start(int run) {
    std::vector<std::string> args{std::string(INKDOJO_BINARY_DIR) + "/Src/inkdojo",
                                  "--headless",
                                  "--frames",
                                  "1200",
                                  "--dt",
                                  "0.05",
                                  "--seed",
                                  std::to_string(run),
                                  "--data-dir",
                                  data.string(),
                                  "--input",
                                  (work / "session.txt").string(),
                                  "--trace",
                                  Trace().string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string err = (work / "run.stderr").string();
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
  }
  // Exit status, or -signal when killed.
  static int Reap(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
  }
  fs::path Trace() const { return work / "trace.jsonl"; }

  // The last launch count the run's trace reported: the hub writes it to the
  // store before it reports it.
  long long ReportedLaunchCount() const {
    long long count = 0;
    std::ifstream in(Trace());
    std::string line;
    while (std::getline(in, line)) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("kind", "") == "hub" && j.value("report", "") == "launch")
        count = j.value("count", 0LL);
    }
    return count;
  }

  fs::path work, data;
};

TEST_F(StoreKillTest, KilledAtRandomMomentsTheStoreOpensIsIntactAndNoCounterGoesBackwards) {
  const int kills = EnvInt("INKDOJO_KILLS", 20);
  const unsigned seed = static_cast<unsigned>(EnvInt("INKDOJO_KILL_SEED", 1));
  std::mt19937 rng(seed);

  // One whole session first: how long a run lasts here sets the range the
  // kills are drawn from, so they fall all over start-up, play and quit.
  auto t0 = Clock::now();
  pid_t first = Start(0);
  ASSERT_GT(first, 0);
  ASSERT_EQ(Reap(first), 0) << "an uninterrupted session must end cleanly";
  const auto sessionUs = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
  StoreState last = ReadStore(data / "prefs.sqlite");
  ASSERT_TRUE(last.opened);
  ASSERT_EQ(last.integrity, "ok");
  ASSERT_GE(last.counters["TRELVO_PLAYER_GAME_COUNT1"], 2) << "the script must start games";

  // A run that ends before its kill lasted less than the wait, so the range
  // shrinks to it: on a machine slower at the first session than later (a
  // loaded CI box) the kills still fall inside sessions.
  long long rangeUs = sessionUs * 11 / 10;
  int killed = 0, finished = 0, checked = 0;
  for (int i = 1; i <= kills; ++i) {
    const long long afterUs = std::uniform_int_distribution<long long>(0, rangeUs)(rng);
    pid_t pid = Start(i);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(afterUs));
    kill(pid, SIGKILL);
    const int status = Reap(pid);
    if (status == -SIGKILL)
      ++killed;
    else if (status == 0) {
      ++finished;
      rangeUs = std::max(1LL, std::min(rangeUs, afterUs));
    } else
      FAIL() << fmt::format("run {} ended with {} before the kill; its stderr is in {}", i, status,
                            (work / "run.stderr").string());

    SCOPED_TRACE(fmt::format("kill {} of {} after {} us (seed {})", i, kills, afterUs, seed));
    StoreState now = ReadStore(data / "prefs.sqlite");
    ASSERT_TRUE(now.opened);
    ASSERT_EQ(now.integrity, "ok");
    for (const std::string& key : COUNTERS) ASSERT_GE(now.counters[key], last.counters[key]) << key;
    ASSERT_GE(now.counters["TRELVO_PLAYER_LAUNCH_COUNT1"], ReportedLaunchCount());
    ++checked;
    last = now;
  }
  // A damaged store would have been moved aside by one of the starts.
  for (const auto& entry : fs::directory_iterator(data))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  // Most runs must really die mid-session for the test to mean anything.
  EXPECT_GE(killed, kills / 2) << fmt::format("{} killed, {} finished first", killed, finished);
  std::printf(
      "store kill test: %d kills, %d runs finished first; %d of %d stores opened, passed the integrity check and kept "
      "every counter; the store counted %lld opens, %lld launches, %lld games; session %lld ms\n",
      killed, finished, checked, kills, last.counters["user_version"], last.counters["TRELVO_PLAYER_LAUNCH_COUNT1"],
      last.counters["TRELVO_PLAYER_GAME_COUNT1"], static_cast<long long>(sessionUs / 1000));
}

}  // namespace
