/*
 * Checks Application against a real file system, environment and child process. The fixture points
 * the data path at a temporary folder named after the process id, deletes that folder before and
 * after each test, and puts the earlier path back. PATH lies outside the fixture, so the test that
 * changes it sets it back itself.
 */
#include "App/Application.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Support/EngineTest.h"

using namespace Engine;

namespace {

class ApplicationTest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir = std::filesystem::temp_directory_path() / ("inkdojo-app-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    saved = Application::dataPath();
    // The folder is only named here, not created, so the identifier test can check the permissions
    // Application gives a folder it makes itself.
    Application::SetDataPath(dir.string());
  }
  void TearDown() override {
    Application::SetDataPath(saved);
    std::filesystem::remove_all(dir);
    EngineTest::TearDown();
  }
  std::filesystem::path dir;
  std::string saved;
};

TEST_F(ApplicationTest, DeviceIdentifierIsMadeOnceAndKeptInTheDataFolder) {
  std::string id = Application::deviceUniqueIdentifier();
  // The id has the text form of a UUID: 32 hex digits and 4 hyphens. Index 14 follows 8 digits, a
  // hyphen, 4 digits and a hyphen, which makes it the version digit; 4 marks a random UUID.
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(id[14], '4');
  EXPECT_TRUE(std::filesystem::exists(dir / "device-id"));
  EXPECT_EQ(Application::deviceUniqueIdentifier(), id);
  // The identifier is the user's alone, and so is the folder made for it.
  struct stat st {};
  ASSERT_EQ(::stat((dir / "device-id").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ApplicationTest, OpenUrlHandsTheAddressOverAsOneArgumentAndReapsTheOpener) {
  // A stand-in opener on PATH notes its argument and its process id, then ends.
  std::filesystem::create_directories(dir / "bin");
  const auto opener = dir / "bin" / "xdg-open";
  // The argument is written first, and the process id reaches its final name by a rename. Once the
  // .pid file exists, both files are therefore complete and the test can't read half a number.
  std::ofstream(opener)
      << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.arg\"\necho $$ > \"$0.pid.tmp\"\nmv \"$0.pid.tmp\" \"$0.pid\"\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", ((dir / "bin").string() + ":" + savedPath).c_str(), 1);
  // A shell would split or expand the &, $(...), ; and space, so the text arrives unchanged only
  // if no shell interprets it.
  const std::string url = "https://example.com/privacy?a=1&b=$(touch x); echo";
  ASSERT_TRUE(Application::OpenURL(url));
  ::setenv("PATH", savedPath.c_str(), 1);

  // Both waiting loops share this one deadline, so together they take about five seconds at most.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  const auto pidFile = opener.string() + ".pid";
  while (!std::filesystem::exists(pidFile) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  pid_t pid = 0;
  std::ifstream(pidFile) >> pid;
  // A failed read leaves 0, and kill(0, 0) would ask about the test's own process group instead of
  // the opener.
  ASSERT_GT(pid, 0);
  std::string arg;
  std::getline(std::ifstream(opener.string() + ".arg"), arg);
  EXPECT_EQ(arg, url);
  // A zombie still answers kill(pid, 0); a reaped process does not.
  bool reaped = false;
  while (!(reaped = ::kill(pid, 0) != 0 && errno == ESRCH) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(reaped) << "the opener " << pid << " was left a zombie";
}

TEST_F(ApplicationTest, OpenUrlRefusesAnythingButHttpAndHttps) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "; rm -rf /", ""}) {
    EXPECT_FALSE(Application::OpenURL(url)) << url;
  }
  EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Warning, "only http and https"));
}

TEST_F(ApplicationTest, QuitRunsTheEngineQuitAndLanguageCanBeOverridden) {
  Application::Quit();
  EXPECT_TRUE(Application::isQuitting());
  Application::SetSystemLanguageOverride("fr");
  EXPECT_EQ(Application::systemLanguage(), "fr");
  Application::SetSystemLanguageOverride("");
  EXPECT_EQ(Application::systemLanguage().size(), 2u);
}

}  // namespace
