/*
 * Checks the store that keeps unsent analytics sessions in a file between runs. Records are put in
 * through one outbox and, to prove they reached the disk, read back through a second one opened on
 * the same path. The bounds on count and size, the warnings for what is given up, and the recovery
 * from an unreadable file are all covered without starting the engine.
 */
#include "Analytics/SessionOutbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "App/Debug.h"

using namespace Trelvo::Corvane;
using Engine::Debug;
using Engine::LogLevel;

namespace {

namespace fs = std::filesystem;

class SessionOutboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::ClearCaptured();
    // Process id and test name together keep parallel test processes out of each other's folder.
    dir = fs::temp_directory_path() / ("inkdojo-outbox-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Only the path is built; the first outbox of a test starts with no file there.
    file = (dir / SessionOutbox::FILE_NAME).string();
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::vector<std::string> Keys(const SessionOutbox& o) {
    std::vector<std::string> keys;
    for (const auto& e : o.entries()) keys.push_back(e.key);
    return keys;
  }
  static std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (const auto& e : Debug::Captured())
      if (e.level == LogLevel::Warning) out.push_back(e.message);
    return out;
  }

  fs::path dir;
  std::string file;
};

TEST_F(SessionOutboxTest, KeepsTheNewestTwentyAcrossRunsInAFileOnlyTheUserReads) {
  {
    SessionOutbox outbox(file);
    EXPECT_TRUE(outbox.entries().empty());
    // With room for 20, the records s0 to s4 are pushed out, each with a warning of its own.
    for (int i = 0; i < 25; ++i) outbox.Keep(fmt::format("s{}", i), fmt::format(R"({{"n":{}}})", i));
    // Removal does not bring a dropped record back, and an unknown key changes nothing: 19 records
    // remain.
    outbox.Remove("s22");
    outbox.Remove("nobody");
  }
  // The first outbox is gone by now, so what is seen here comes from the file.
  SessionOutbox again(file);
  std::vector<std::string> expected;
  for (int i = 5; i < 25; ++i)
    if (i != 22) expected.push_back(fmt::format("s{}", i));
  EXPECT_EQ(Keys(again), expected);
  EXPECT_EQ(again.entries().back().body, R"({"n":24})");
  ASSERT_EQ(Warnings().size(), 5u);
  EXPECT_EQ(Warnings()[0],
            "[Corvane] Unsent analytics session s0 dropped: only the newest 20 sessions and 1048576 bytes are kept");

  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // Read and write for the owner, nothing for group and others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file is left";
}

TEST_F(SessionOutboxTest, TheOldestGoPastAMegabyteOfRecords) {
  SessionOutbox outbox(file);
  const std::string big(400 * 1024, 'x');
  // Two records of 409600 bytes fit into 1048576, but three make 1228800, so the oldest goes.
  for (const char* key : {"a", "b", "c"}) outbox.Keep(key, big);
  EXPECT_THAT(Keys(outbox), testing::ElementsAre("b", "c"));
  // A record larger than the bound on its own is not kept, and the others
  // stay: dropping them would not have made room.
  outbox.Keep("huge", std::string(SessionOutbox::MAX_BYTES + 1, 'y'));
  EXPECT_THAT(Keys(outbox), testing::ElementsAre("b", "c"));
  EXPECT_THAT(Keys(SessionOutbox(file)), testing::ElementsAre("b", "c"));
  ASSERT_EQ(Warnings().size(), 2u);
  EXPECT_EQ(Warnings()[1],
            "[Corvane] Unsent analytics session huge not kept: its 1048577 bytes are more than the "
            "1048576 bytes kept");
}

TEST_F(SessionOutboxTest, AFileThatDoesNotReadIsReportedAndReplaced) {
  // 1e400 is too large for a double, so parsing fails. The intact first entry is not rescued
  // either. The temporary stream closes at the end of the statement, before the outbox reads.
  std::ofstream(file) << R"([{"key": "a", "body": "{}"}, {"key": 1e400}])";
  SessionOutbox outbox(file);
  EXPECT_TRUE(outbox.entries().empty());
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error,
                               "[Corvane] Unsent analytics sessions in " + file + " cannot be read; they are lost"));
  outbox.Keep("k", "{}");
  EXPECT_THAT(Keys(SessionOutbox(file)), testing::ElementsAre("k"));
}

}  // namespace
