/*
 * Checks the configuration in three forms: freshly constructed, loaded from the shipped asset, and
 * read from JSON with wrong types in it. The constructed values matter because the reader keeps
 * them wherever a field cannot be read.
 */
#include "TrelvoConfig.h"

#include "Core/JsonReader.h"
#include "Corvane/CorvaneTest.h"

using namespace Trelvo::Corvane;
using Engine::Debug;
using Engine::LogLevel;

namespace {

class TrelvoConfigTest : public CorvaneTesting::CorvaneTest {};

// Builds the object directly, so no asset or fixture value gets in. The log categories are single
// bits, 1, 2 and 4, which lets them be combined in one number. The device key has 36 characters,
// the length of a UUID written with hyphens.
TEST_F(TrelvoConfigTest, ConstructionValues) {
  TrelvoConfig c;
  EXPECT_STREQ(TrelvoConfig::VERSION, "2.6.0");
  EXPECT_EQ(c.gameTrelvoId, "");
  EXPECT_FALSE(c.Vibration);
  EXPECT_FALSE(c.SoundEffect);
  EXPECT_FALSE(c.SoundMusic);
  EXPECT_TRUE(c.ABSamples.empty());
  EXPECT_TRUE(c.ABDebugLog);
  EXPECT_TRUE(c.UseBanners);
  EXPECT_FALSE(c.TransparentBannerBackground());
  EXPECT_EQ(c.InterstitialInterval, 20.0f);
  EXPECT_FALSE(c.rewardedResetDelay);
  EXPECT_EQ(c.activeLogs, TrelvoLogCategories::None);
  EXPECT_EQ(c.ABVersion, 1u);
  EXPECT_EQ(c.ABForcedSample, "");
  EXPECT_TRUE(c.UseMmpBackend);
  EXPECT_TRUE(c.NotifAuthorizationAlert && c.NotifAuthorizationBadge && c.NotifAuthorizationSound);
  EXPECT_EQ(static_cast<int>(TrelvoLogCategories::CorvaneResourceLoad), 1);
  EXPECT_EQ(static_cast<int>(TrelvoLogCategories::CorvaneRequests), 2);
  EXPECT_EQ(static_cast<int>(TrelvoLogCategories::AdMediationLogs), 4);
  EXPECT_EQ(c.deviceKey(), Engine::Application::deviceUniqueIdentifier());
  EXPECT_EQ(c.deviceKey().size(), 36u);
}

TEST_F(TrelvoConfigTest, LogWarningCarriesTheConfigPrefix) {
  // Set to a store install to show that this warning is still written there.
  Engine::Application::SetInstallMode(Engine::InstallMode::Store);
  TrelvoConfig::LogWarning("missing ad unit");
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Warning, "[Corvane][CONFIG]missing ad unit"));
}

TEST_F(TrelvoConfigTest, TheShippedAssetHoldsSettingsThatPointNowhereReal) {
  Debug::ClearCaptured();
  Engine::Resources::ClearCache();  // the fixture's copy points at a local port
  auto shipped = Engine::Resources::Load<TrelvoConfig>(TrelvoConfig::RESOURCE_PATH);
  ASSERT_TRUE(shipped);
  // Wrong types would be logged while loading, so an empty log means the asset fits the class.
  EXPECT_EQ(Debug::Captured().size(), 0u);
  EXPECT_EQ(shipped->URL_PROD.rfind("https://", 0), 0u);
  // The .invalid ending is reserved and never resolves, so a build with unchanged settings cannot
  // reach a real server.
  for (const std::string& address : {shipped->URL_PROD, shipped->URL_DEV, shipped->privacyPolicyUrl})
    EXPECT_NE(address.find(".invalid"), std::string::npos) << address;
  EXPECT_EQ(shipped->URL_PROD.substr(shipped->URL_PROD.size() - 2), "/v");
  EXPECT_EQ(shipped->URL_DEV.substr(shipped->URL_DEV.size() - 2), "/v");
  EXPECT_FALSE(shipped->mmpApiKey.empty());
  EXPECT_FALSE(shipped->gameTrelvoId.empty());
  EXPECT_GT(shipped->requestConnectTimeout, 0.0f);
  EXPECT_GT(shipped->requestTimeout, 0.0f);
}

// Two fields have the wrong type, and each costs one error with its path while reading goes on.
// The notification is still added, its key read and its minutes left at 0. The number 6 is 2 + 4,
// so it sets both the request and the ad mediation category.
TEST_F(TrelvoConfigTest, WrongTypesAreLoggedWithTheirPathAndKeepTheirValue) {
  TrelvoConfig c;
  Engine::JsonReader reader("Cfg.asset.json");
  reader.ReadObject(nlohmann::json::parse(R"({"type": "TrelvoConfig", "UseBanners": "yes", "ABVersion": 3,
                                              "activeLogs": 6, "ABSamples": ["A"],
                                              "NotificationsAuto": [{"key": "daily", "minutes": "soon"}]})"),
                    c, {}, {"type"});
  EXPECT_TRUE(c.UseBanners);
  EXPECT_EQ(c.ABVersion, 3u);
  EXPECT_EQ(c.ABSamples, std::vector<std::string>{"A"});
  EXPECT_EQ(c.activeLogs, TrelvoLogCategories::CorvaneRequests | TrelvoLogCategories::AdMediationLogs);
  ASSERT_EQ(c.NotificationsAuto.size(), 1u);
  EXPECT_EQ(c.NotificationsAuto[0].key, "daily");
  EXPECT_EQ(c.NotificationsAuto[0].minutes, 0);
  EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Error, "Cfg.asset.json: /UseBanners"));
  EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Error, "Cfg.asset.json: /NotificationsAuto/0/minutes"));
  EXPECT_EQ(reader.errors(), 2);
}

}  // namespace
