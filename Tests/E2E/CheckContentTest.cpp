// `inkdojo --check-content` as CI runs it: on the shipped content, and on
// copies of it with one thing broken (Tests/E2E/Fixtures/CheckContent/*).
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path SHIPPED = INKDOJO_SOURCE_DIR "/Src/Resources";
const fs::path FIXTURES = INKDOJO_SOURCE_DIR "/Tests/E2E/Fixtures/CheckContent";

struct Outcome {
  int status = -1;
  std::vector<std::string> lines;  // stdout
  std::string err;
};

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

class CheckContentTest : public ::testing::Test {
 protected:
  void SetUp() override { work = InkDojo::E2E::MakeWorkDir("inkdojo-check"); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(work, ec);
  }

  // The program on `args`, without a shell, its output in the work folder.
  Outcome Run(std::vector<std::string> args) {
    args.insert(args.begin(), std::string(INKDOJO_BINARY_DIR) + "/Src/inkdojo");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (work / "out.txt").string(), err = (work / "err.txt").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome outcome;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&files);
    outcome.lines = Lines(out);
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    outcome.err = text.str();
    return outcome;
  }
  // A copy of the shipped content with `fixture` laid over it.
  fs::path BrokenCopy(const fs::path& fixture) {
    const fs::path copy = work / fixture.filename();
    fs::copy(SHIPPED, copy, fs::copy_options::recursive);
    for (const auto& e : fs::recursive_directory_iterator(fixture)) {
      const fs::path rel = fs::relative(e.path(), fixture);
      if (!e.is_regular_file() || rel == "expected.txt") continue;
      fs::create_directories((copy / rel).parent_path());
      fs::copy_file(e.path(), copy / rel, fs::copy_options::overwrite_existing);
    }
    return copy;
  }

  fs::path work;
};

// Clean content prints only its summary, on stdout.
TEST_F(CheckContentTest, TheShippedContentPasses) {
  const Outcome shipped = Run({"--check-content", "--resources", SHIPPED.string()});
  EXPECT_EQ(shipped.status, 0) << testing::PrintToString(shipped.lines);
  EXPECT_THAT(shipped.lines, testing::ElementsAre(
                                 testing::MatchesRegex("content check: [0-9]+ files, [1-9][0-9]* stages, [1-9][0-9]* "
                                                       "presets, [0-9]+ labels, [1-9][0-9]* languages: no problems")));
  EXPECT_EQ(shipped.err, "");
}

// Each broken copy fails with exactly the lines its fixture expects on top
// of whatever the shipped content says, so a fixture pins its own line
// whatever state the rest of the content is in.
TEST_F(CheckContentTest, EachBrokenCopyFailsWithItsOwnLines) {
  const Outcome shipped = Run({"--check-content", "--resources", SHIPPED.string()});
  const std::set<std::string> baseline(shipped.lines.begin(), shipped.lines.end());
  int cases = 0;
  for (const auto& fixture : fs::directory_iterator(FIXTURES)) {
    if (!fixture.is_directory()) continue;
    ++cases;
    SCOPED_TRACE(fixture.path().filename().string());
    const Outcome broken = Run({"--check-content", "--resources", BrokenCopy(fixture.path()).string()});
    EXPECT_EQ(broken.status, 1) << broken.err;
    std::vector<std::string> added;
    for (const auto& line : broken.lines)
      if (!baseline.count(line)) added.push_back(line);
    EXPECT_EQ(added, Lines(fixture.path() / "expected.txt"));
    EXPECT_THAT(broken.err, testing::MatchesRegex("content check: .* problems?\n"));
  }
  EXPECT_GE(cases, 3);
}

}  // namespace
