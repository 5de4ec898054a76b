/*
 * Exercises the log file in a real temporary directory: appending, rotation by size and the access
 * mode. The rotation test goes through the static Debug log, whose settings outlive a test, so it
 * puts them back at its end; the other drives a LogFile directly. The fixture gives each test a
 * fresh directory, and its helpers read back contents and mode bits.
 */
#include "App/LogFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "App/Debug.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogFile;

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test processes that run side by side out of each other's
    // files.
    dir = fs::temp_directory_path() / ("inkdojo-log-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "inkdojo.log").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  static std::string Read(const std::string& file) {
    std::stringstream s;
    s << std::ifstream(file).rdbuf();
    return s.str();
  }
  static unsigned Mode(const std::string& file) {
    struct stat st {};
    // A file that cannot be examined gives 0, which fails a comparison with 0600.
    return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
  }
  fs::path dir;
  std::string path;
};

// Through the engine's log, as a long session fills it.
TEST_F(LogFileTest, RotatesAtAMegabyteKeepingOnePreviousFileBothTheUsersAlone) {
  Engine::Debug::SetStderrEnabled(false);
  Engine::Debug::SetLogFile(path);
  const std::string line(992, 'x');  // "[Info] " and a line break make 1000 bytes
  for (int i = 0; i < 1048; ++i) Engine::Debug::Log(line);
  EXPECT_EQ(fs::file_size(path), 1048000u);
  EXPECT_FALSE(fs::exists(LogFile::PreviousPath(path))) << "1,048,000 bytes fit under 1 MB";
  // 21 characters plus 971 make 992, so this line also takes 1000 bytes in the file.
  const std::string first = "first of the new file" + std::string(971, '.');
  Engine::Debug::Log(first);  // 1,049,000 would not
  EXPECT_EQ(fs::file_size(LogFile::PreviousPath(path)), 1048000u);
  EXPECT_EQ(Read(path), "[Info] " + first + "\n");
  // The current file already holds one line, so 1047 more bring it to 1,048,000 bytes; the next
  // one rotates, and the remaining 53 lines make 53,000 bytes.
  for (int i = 0; i < 1100; ++i) Engine::Debug::Log(line);
  Engine::Debug::SetLogFile("");
  Engine::Debug::SetStderrEnabled(true);
  Engine::Debug::ClearCaptured();

  // A second rotation: the first file is gone, never more than two are kept.
  EXPECT_EQ(Read(LogFile::PreviousPath(path)).rfind("[Info] first of the new file", 0), 0u);
  EXPECT_EQ(fs::file_size(LogFile::PreviousPath(path)), 1048000u);
  EXPECT_EQ(fs::file_size(path), 53000u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  EXPECT_EQ(Mode(path), 0600u);
  EXPECT_EQ(Mode(LogFile::PreviousPath(path)), 0600u);
}

TEST_F(LogFileTest, AnEarlierLogIsContinuedAndNarrowedToTheUser) {
  std::ofstream(path) << "earlier\n";
  fs::permissions(path,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  LogFile log;
  ASSERT_TRUE(log.Open(path));
  log.WriteLine("later");
  EXPECT_EQ(Read(path), "earlier\nlater\n");
  EXPECT_EQ(Mode(path), 0600u);
  EXPECT_FALSE(LogFile().Open((dir / "missing" / "x.log").string()));
}

}  // namespace
