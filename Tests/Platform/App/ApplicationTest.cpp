#include "App/Application.h"

#include <gtest/gtest.h>

#include <filesystem>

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
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(id[14], '4');
  EXPECT_TRUE(std::filesystem::exists(dir / "device-id"));
  EXPECT_EQ(Application::deviceUniqueIdentifier(), id);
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
