/*
 * Checks how the AB testing manager names, draws, stores and overrides a player's sample. Each
 * test adjusts the configuration first and then calls StartRun, after which the manager is reached
 * through the hub. The draw goes through the engine's random generator, so tests seed it after the
 * start and before the first frame or explicit draw.
 */
#include "ABTesting/ABTestingManager.h"

#include <map>

#include "App/Random.h"
#include "Corvane/CorvaneTest.h"
#include "Data/TrelvoDataManager.h"

using namespace Trelvo::Corvane;
using Engine::Debug;
using Engine::LogLevel;

namespace {

class ABTestingManagerTest : public CorvaneTesting::CorvaneTest {
 protected:
  void SetUp() override {
    CorvaneTest::SetUp();
    // The padded " B " makes the name checks cover trimming as well.
    config->ABSamples = {"A", " B "};
    config->ABVersion = 1;
  }
  ABTestingManager* ab() { return hub->abTestingManager().Get(); }
};

TEST_F(ABTestingManagerTest, NamesCarryTheVersionAndTheControlGroup) {
  config->ABVersion = 3;
  StartRun();
  EXPECT_EQ(ab()->ConvertSample("  B\t"), "3-B");
  EXPECT_EQ(ab()->ConvertSample(" B ", true), "B");
  EXPECT_EQ(ab()->GetABSamples(), (std::vector<std::string>{"3-control", "3-A", "3-B"}));
  EXPECT_FLOAT_EQ(ab()->GetABPercent(), 1.0f / 3.0f);
}

TEST_F(ABTestingManagerTest, ThreeEntriesAreDrawnWithEqualChances) {
  StartRun();
  engine->random().InitState(2024);
  std::map<std::string, int> counts;
  const int draws = 6000;
  for (int i = 0; i < draws; ++i) {
    // Clearing the sample first makes every round a new draw.
    ab()->SetSample(std::nullopt);
    ab()->GenerateSample();
    counts[ab()->GetSample()]++;
  }
  ASSERT_EQ(counts.size(), 3u);
  for (const char* name : {"1-control", "1-A", "1-B"}) {
    // Binomial(6000, 1/3): a standard deviation of 36.5; five of them.
    EXPECT_NEAR(counts[name], draws / 3, 183) << name;
  }
}

TEST_F(ABTestingManagerTest, TheSampleIsDrawnOnceAndKeptAcrossRuns) {
  StartRun();
  engine->random().InitState(7);
  Frames(1);
  std::string first = ab()->GetPlayerSample();
  EXPECT_EQ(Engine::Prefs::GetString("TRELVO_PLAYER_SAMPLE1"), first);
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Info, "[AB Testing] : " + first));
  // With three equally likely entries, a redraw on each restart would match all five times with a
  // chance of about 1 in 243.
  for (int seed : {1, 2, 3, 4, 5}) {
    Restart();
    engine->random().InitState(seed);
    Frames(1);
    EXPECT_EQ(ab()->GetPlayerSample(), first);
  }
  // Cuts the "1-" prefix, so "1-A" is looked up as "A"; this fits a one-digit version.
  EXPECT_TRUE(ab()->IsPlayerSample(first.substr(2)));
  EXPECT_FALSE(ab()->IsPlayerSample("nobody"));
  EXPECT_TRUE(ab()->IsPlayerSampleContains(first.substr(2)));
}

TEST_F(ABTestingManagerTest, ForcedSampleWinsInDebugBuildsOnlyAndLeavesTheStoredOne) {
  for (bool debug : {true, false}) {
    SCOPED_TRACE(debug);
    TearDown();
    SetUp();
    config->ABForcedSample = std::string("B");
    Engine::Application::OverrideDebugBuild(debug);
    StartRun();
    // Stored after the start, so both passes hold "1-A" whatever was forced.
    ADataManager::SetString(TrelvoDataManager::AB_PLAYER_SAMPLE, "1-A");
    EXPECT_EQ(ab()->GetPlayerSample(), debug ? "1-B" : "1-A");
    EXPECT_EQ(ab()->GetSample(), "1-A");
  }
}

TEST_F(ABTestingManagerTest, NoConfiguredSampleStoresEmpty) {
  config->ABSamples.clear();
  StartRun();
  Frames(1);
  EXPECT_EQ(ab()->GetPlayerSample(), "");
  EXPECT_TRUE(ab()->IsSample());
  // The "absent" default tells a stored empty string from a key that was never written.
  EXPECT_EQ(Engine::Prefs::GetString("TRELVO_PLAYER_SAMPLE1", "absent"), "");
  EXPECT_TRUE(ab()->GetABSamples().empty());
}

TEST_F(ABTestingManagerTest, StartLogOnlyInTestBuilds) {
  Engine::Application::SetInstallMode(Engine::InstallMode::Store);
  Engine::Application::OverrideDebugBuild(false);
  StartRun();
  Frames(1);
  EXPECT_FALSE(Debug::HasLoggedContaining(LogLevel::Info, "[AB Testing]"));
  EXPECT_TRUE(ab()->IsSample());  // drawn on first use all the same
}

}  // namespace
