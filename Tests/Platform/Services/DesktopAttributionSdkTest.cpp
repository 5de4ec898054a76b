/*
 * Runs one desktop attribution session in a scratch folder, then reads back the file it wrote and
 * checks which events were kept and which user and consent each one carries.
 */
#include "Services/DesktopAttributionSdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

TEST(DesktopAttributionSdkTest, RecordsEventsOnceConnectedAndAnswersAnEmptyAttribution) {
  namespace fs = std::filesystem;
  // The process id keeps two runs at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("attribution-sdk-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  {
    // The block destroys the SDK before the file is read, so the checks do not depend on when it
    // flushes.
    Engine::DesktopAttributionSdk sdk(dir.string());
    // Logged before Connect, so it must leave no line: three events are logged here and two are
    // expected below.
    sdk.LogEvent("too_early");
    sdk.Connect("secret-key");
    sdk.SetCustomerUserId("device-1");
    sdk.LogEvent("20_game_launch");
    sdk.SetConsent(false);
    sdk.LogEvent("3_level_reached");
    // Starts as null, so a callback that is not run shows up as a difference from the empty
    // object.
    nlohmann::json answer = nullptr;
    sdk.RequestDeferredDeepLink([&](const nlohmann::json& a) { answer = a; });
    EXPECT_EQ(answer, nlohmann::json::object());
  }
  std::ifstream in(dir / Engine::DesktopAttributionSdk::FILE_NAME);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all.find("secret-key"), std::string::npos);
  std::istringstream lines(all);
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "20_game_launch");
  EXPECT_EQ(events[0]["user"], "device-1");
  EXPECT_EQ(events[0]["consent"], true);
  EXPECT_EQ(events[1]["event"], "3_level_reached");
  EXPECT_EQ(events[1]["consent"], false);
  fs::remove_all(dir);
}

}  // namespace
