/*
 * Checks the lock that keeps two holders off one data folder, using real files in a temporary
 * folder that is made anew for each test. The tests look at the result of Acquire together with
 * the error text and the lock file's content, which is the holder's process id and a newline.
 */
#include "App/DataFolderLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace {

namespace fs = std::filesystem;
using Engine::DataFolderLock;
using Result = Engine::DataFolderLock::Result;

class DataFolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / fmt::format("inkdojo-lock-{}", getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string LockFileText() const {
    std::stringstream s;
    // Streaming the buffer copies the whole file, newline included. A missing or empty file gives
    // an empty string.
    s << std::ifstream(dir / DataFolderLock::FILE_NAME).rdbuf();
    return s.str();
  }
  fs::path dir;
};

// Each lock opens the file anew, so two in one process contend as two
// processes would.
TEST_F(DataFolderLockTest, OneHolderAtATimeNamedInTheMessageUntilItLetsGo) {
  std::string error;
  DataFolderLock first;
  ASSERT_EQ(first.Acquire(dir.string(), error), Result::Held) << error;
  EXPECT_EQ(LockFileText(), fmt::format("{}\n", getpid()));

  DataFolderLock second;
  EXPECT_EQ(second.Acquire(dir.string(), error), Result::Busy);
  EXPECT_FALSE(second.held());
  EXPECT_EQ(error, fmt::format("Ink Dojo is already running on the data folder {} (process {}). Close that copy "
                               "first, or give this one another --data-dir.",
                               dir.string(), getpid()));
  // The refused attempt opened the same file, so it must not truncate or write it before it owns
  // the lock.
  EXPECT_EQ(LockFileText(), fmt::format("{}\n", getpid())) << "the holder's id stays";

  DataFolderLock moved = std::move(first);
  EXPECT_TRUE(moved.held());
  EXPECT_EQ(second.Acquire(dir.string(), error), Result::Busy) << "moving the lock keeps it";
  moved.Release();
  // An object that was refused twice can still take the lock later.
  EXPECT_EQ(second.Acquire(dir.string(), error), Result::Held) << error;
}

// The id is written over the last holder's, so a longer one must not leave
// its tail behind, nor a shorter one lose its own.
TEST_F(DataFolderLockTest, TheLastHoldersIdIsReplacedWhateverItsLength) {
  const std::string mine = fmt::format("{}\n", getpid());
  // With process id 4321, writing over the first text without cutting the file would leave "4321",
  // a newline and then "678901234567890".
  for (const std::string& old : {std::string("12345678901234567890\n"), std::string("7\n"), std::string()}) {
    std::ofstream(dir / DataFolderLock::FILE_NAME, std::ios::trunc) << old;
    std::string error;
    // Declared inside the loop, the lock must let go in its destructor, or the next pass would get
    // Busy.
    DataFolderLock lock;
    ASSERT_EQ(lock.Acquire(dir.string(), error), Result::Held) << error;
    EXPECT_EQ(LockFileText(), mine) << "over '" << old << "'";
  }
}

TEST_F(DataFolderLockTest, AFolderWhereNoLockCanBeMadeIsUnavailableNotBusy) {
  std::string error;
  DataFolderLock lock;
  const fs::path missing = dir / "missing";
  EXPECT_EQ(lock.Acquire(missing.string(), error), Result::Unavailable);
  EXPECT_EQ(error, "Could not lock the data folder " + missing.string() + ": No such file or directory");
  // The failed attempt must not create the folder as a side effect.
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
