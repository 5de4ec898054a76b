/*
 * Drives the ads manager frame by frame against the desktop ad mediation and checks when ads may
 * show, what callers are told and what happens to time, sound, banner and analytics. Tests set the
 * configuration before Start, let the SDK initialise and load, open the interstitial gate if they
 * need it, then show an ad and close it by hand. SDK events reach the manager a frame after their
 * cause, which is why a single frame follows most shows and closes. Tests that loop over cases
 * rebuild the fixture with TearDown and SetUp in each pass.
 */
#include "Ads/AdsManager.h"

#include <gmock/gmock.h>

#include "Analytics/AnalyticsManager.h"
#include "App/Trace.h"
#include "Audio/AudioSource.h"
#include "Core/GameObject.h"
#include "Corvane/CorvaneTest.h"
#include "Data/TrelvoDataManager.h"
#include "Mmp/MmpManager.h"
#include "Services/DesktopAdMediation.h"
#include "Sound/SoundManager.h"
#include "Time/Time.h"
#include "UI/Image.h"

using namespace Trelvo::Corvane;
using Engine::Debug;
using Engine::DesktopAdMediation;
using Engine::LogLevel;
using Override = AdsManager::BooleanOverride;

namespace {

// The shipped template and configuration with the stand-in made exact: it
// initialises 0.1 s after start-up, every load fills 0.5 s after it was
// asked for, an interstitial may close after 2 s and a rewarded ad rewards
// after 3 s. Frames are 10 ms, so the SDK is up in frame 10 and the first
// ads are loaded in frame 60. Ads close when the test says so.
class AdsManagerTest : public CorvaneTesting::CorvaneTest {
 protected:
  void SetUp() override {
    CorvaneTest::SetUp();
    Engine::DesktopAdSettings& s = config->desktopAds;
    s.initLatency = 0.1f;
    s.loadLatency = 0.5f;
    s.fillRate = 1;
    // With no random failures, a display fails just where a test calls FailNextDisplay.
    s.displayFailureRate = 0;
    s.revenuePerImpression = 0.002;
    s.interstitialDuration = 2;
    s.rewardedDuration = 3;
    config->InterstitialInterval = 20;
    config->rewardedResetDelay = false;
    config->UseBanners = true;
  }
  void TearDown() override {
    // The opener is set statically and may capture a test's locals by reference, so it is dropped
    // before anything else is torn down.
    Engine::Application::SetUrlOpener(nullptr);
    CorvaneTest::TearDown();
  }

  void Start() {
    StartRun();
    ASSERT_NE(ads(), nullptr);
    // Without configured ad units there is no mediation and sdk() is null, which one test relies
    // on. Otherwise self-closing is turned off, so an ad stays up until CloseAd.
    if (sdk()) sdk()->SetClosesByItself(false);
  }
  // Up to the frame the first ads are loaded.
  void StartLoaded() {
    Start();
    Frames(60);
    ASSERT_TRUE(sdk()->IsInterstitialReady(config->AndroidInterstitial));
  }
  // Runs frames until `done` holds; false after `max` frames.
  bool RunUntil(const std::function<bool()>& done, int max = 5000) {
    // The condition is tested before each frame, so one that already holds costs no frame. The
    // default of 5000 frames is 50 s, well past the 20 s interval.
    for (int i = 0; i < max && !done(); ++i) Frames(1);
    return done();
  }
  // Past the first request of the run, which only opens the gate, and past
  // the interval.
  void OpenGate() {
    ASSERT_FALSE(ads()->ShowInterstitial());
    // IsInterstitial turns true once the gate is open, the countdown has run out and an ad is
    // loaded, so the next plain request will show.
    ASSERT_TRUE(RunUntil([&] { return ads()->IsInterstitial(); }));
  }
  // Closes what is on screen (the countdown cut short) and runs the frame
  // the hidden event comes in.
  void CloseAd() {
    sdk()->Close(true);
    Frames(1);
  }

  AdsManager* ads() const { return hub->adsManager().Get(); }
  // A null mediation() casts to null, but ads() itself must exist.
  DesktopAdMediation* sdk() const { return dynamic_cast<DesktopAdMediation*>(ads()->mediation()); }
  Engine::GameObject* overlay() const { return ads()->iInterstitial->gameObject(); }
  Engine::GameObject* strip() const { return ads()->iBanner->gameObject(); }
  // Counts exact matches of the whole message; each comparison adds 0 or 1.
  size_t Warnings(const std::string& message) const {
    size_t n = 0;
    for (const auto& e : Debug::Captured()) n += e.level == LogLevel::Warning && e.message == message;
    return n;
  }
};

TEST_F(AdsManagerTest, TheSdkStartsAttributionWhenItHasInitialisedAndTheAdsLoad) {
  config->activeLogs = TrelvoLogCategories::CorvaneRequests;
  Start();
  EXPECT_EQ(sdk()->userId(), config->deviceKey());
  EXPECT_FALSE(sdk()->verbose());
  EXPECT_EQ(sdk()->ExtraParameter("disable_all_logs"), "true");
  // Nine frames are 0.09 s, just short of the 0.1 s initialisation; the tenth frame completes it
  // and starts attribution.
  Frames(9);
  EXPECT_FALSE(hub->mmpManager()->IsInit());
  EXPECT_FALSE(ads()->sdkConfiguration().has_value());
  Frames(1);
  EXPECT_TRUE(hub->mmpManager()->IsInit());
  EXPECT_EQ(ads()->sdkConfiguration()->countryCode, "US");
  EXPECT_EQ(sdk()->StateOf(config->AndroidInterstitial), DesktopAdMediation::UnitState::Loading);
  EXPECT_EQ(sdk()->StateOf(config->AndroidRewarded), DesktopAdMediation::UnitState::Loading);
  EXPECT_EQ(ads()->delayInterstitial(), 19.99f);  // counted down from the frame it was set
  // The loads were asked for in frame 10, so 50 more frames cover their 0.5 s.
  Frames(50);
  EXPECT_TRUE(ads()->IsRewardedAdReady());
  EXPECT_TRUE(ads()->IsRewardBasedVideo());
  EXPECT_EQ(Debug::CountLogged(LogLevel::Warning) + Debug::CountLogged(LogLevel::Error), 0u);

  // A second run with the other log category shows that the SDK's verbosity follows
  // AdMediationLogs, and that disable_all_logs is its opposite.
  TearDown();
  SetUp();
  config->activeLogs = TrelvoLogCategories::AdMediationLogs;
  Start();
  EXPECT_TRUE(sdk()->verbose());
  EXPECT_EQ(sdk()->ExtraParameter("disable_all_logs"), "false");
}

TEST_F(AdsManagerTest, WithoutAnyUnitThereAreNoAdsAndCallersGoOnAtOnce) {
  config->AndroidInterstitial.clear();
  config->AndroidRewarded.clear();
  config->AndroidBanner.clear();
  Start();
  EXPECT_EQ(Warnings("[Corvane][CONFIG][Ads] not init"), 1u);
  EXPECT_EQ(ads()->mediation(), nullptr);
  Frames(100);
  EXPECT_FALSE(hub->mmpManager()->IsInit());
  int continued = 0;
  std::vector<bool> rewards;
  // Even a forced request is refused here, yet each one runs its continuation at once, so a caller
  // waiting for the ad is not stuck.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(ads()->ShowInterstitial([&] { ++continued; }, -1, true));
  EXPECT_FALSE(ads()->ShowRewarded([&](bool r) { rewards.push_back(r); }));
  EXPECT_EQ(continued, 3);
  EXPECT_EQ(rewards, std::vector<bool>{false});
  ads()->HideBanner(false);
  // The four show requests and HideBanner together add a single warning to the one from the start.
  EXPECT_EQ(Warnings("[Corvane][CONFIG][Ads] not init"), 2u);
  EXPECT_FALSE(strip()->activeSelf());
  EXPECT_FALSE(overlay()->activeSelf());
}

TEST_F(AdsManagerTest, TheFirstRequestOfARunNeverShowsAndTheNextOneFreezesTimeUntilTheAdCloses) {
  config->InterstitialInterval = 1;
  StartLoaded();
  // At frame 160 the 1 s countdown that began in frame 10 is over and the ad is loaded, so the
  // closed gate is the one thing left to refuse the request.
  Frames(100);
  ASSERT_LE(ads()->delayInterstitial(), 0);
  int continued = 0;
  EXPECT_FALSE(ads()->IsInterstitial());  // not before the first request
  EXPECT_FALSE(ads()->ShowInterstitial([&] { ++continued; }));
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(sdk()->IsShowing());

  // A scale other than 1 proves that closing restores the previous value instead of resetting it
  // to normal speed.
  Engine::Time::SetTimeScale(0.5f);
  EXPECT_TRUE(ads()->ShowInterstitial([&] { ++continued; }));
  EXPECT_FALSE(overlay()->activeSelf());  // no delay, no overlay
  Frames(1);
  EXPECT_TRUE(ads()->interstitialVisible());
  EXPECT_TRUE(ads()->IsInterstitialOrRewardedVisible());
  EXPECT_EQ(Engine::Time::timeScale(), 0);
  // Three seconds exceed the 2 s after which the ad may close, so the continuation is shown to
  // depend on the close and not on the ad's duration.
  Frames(300);
  EXPECT_EQ(continued, 1);  // the caller waits for the close
  CloseAd();
  EXPECT_EQ(continued, 2);
  EXPECT_FALSE(ads()->IsInterstitialOrRewardedVisible());
  EXPECT_EQ(Engine::Time::timeScale(), 0.5f);
  EXPECT_EQ(ads()->delayInterstitial(), 0.99f);  // restarted, and this frame counted
  EXPECT_EQ(sdk()->StateOf(config->AndroidInterstitial), DesktopAdMediation::UnitState::Loading);
}

TEST_F(AdsManagerTest, FiveSecondsAfterAnInterstitialOnlyAForcedRequestShows) {
  for (bool force : {false, true}) {
    SCOPED_TRACE(force);
    TearDown();
    SetUp();
    StartLoaded();
    OpenGate();
    ASSERT_TRUE(ads()->ShowInterstitial());
    Frames(1);
    CloseAd();
    Frames(500);  // 5 s after the close, the next ad loaded long since
    ASSERT_TRUE(sdk()->IsInterstitialReady(config->AndroidInterstitial));
    // 20 s less 500 frames of 0.01 s leaves 15 s; the tolerance allows for about one frame.
    EXPECT_NEAR(ads()->delayInterstitial(), 15.0f, 0.011f);
    int continued = 0;
    EXPECT_EQ(ads()->ShowInterstitial([&] { ++continued; }, -1, force), force);
    // A refused request continues the caller immediately, while the forced one holds the
    // continuation back until its ad closes.
    EXPECT_EQ(continued, force ? 0 : 1);
    Frames(1);
    EXPECT_EQ(ads()->interstitialVisible(), force);
  }
}

TEST_F(AdsManagerTest, ADelayedShowRaisesTheOverlayAtOnceAndShowsTheAdThatMuchGameTimeLater) {
  StartLoaded();
  OpenGate();
  int continued = 0;
  EXPECT_TRUE(ads()->ShowInterstitial([&] { ++continued; }, 1.5f));
  EXPECT_TRUE(overlay()->activeSelf());
  // 149 frames are 1.49 s, one frame short of the delay.
  Frames(149);
  EXPECT_FALSE(sdk()->IsShowing());
  Frames(1);
  EXPECT_TRUE(sdk()->IsShowing());  // 1.5 s of game time after the request
  // The SDK is already showing, but the manager's own flag follows with the event in the next
  // frame.
  Frames(1);
  EXPECT_TRUE(ads()->interstitialVisible());
  EXPECT_TRUE(overlay()->activeSelf());
  EXPECT_EQ(continued, 0);
  CloseAd();
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(overlay()->activeSelf());
}

TEST_F(AdsManagerTest, AZeroIntervalOverrideAppliesFromTheNextCountdownAndMinusOneRestoresTheConfiguredOne) {
  StartLoaded();
  ASSERT_FALSE(ads()->ShowInterstitial());
  ads()->delayInterstitialOverride = 0;
  EXPECT_GT(ads()->delayInterstitial(), 19);  // the countdown running is not shortened
  EXPECT_FALSE(ads()->IsInterstitial());
  // Forced, because the old countdown of about 19.5 s is still running. Closing this ad starts the
  // first countdown that uses the override.
  ASSERT_TRUE(ads()->ShowInterstitial(nullptr, -1, true));
  Frames(1);
  CloseAd();
  EXPECT_EQ(ads()->delayInterstitial(), 0);
  EXPECT_FALSE(ads()->IsInterstitial());  // eligible as soon as the next ad is loaded
  // Fifty frames are the 0.5 s load; with a zero interval nothing else holds the next ad back.
  Frames(50);
  EXPECT_TRUE(ads()->IsInterstitial());

  ads()->delayInterstitialOverride = -1;
  // No force is needed: the countdown still stands at zero, and the restored 20 s take effect from
  // the close of this ad.
  ASSERT_TRUE(ads()->ShowInterstitial());
  Frames(1);
  CloseAd();
  EXPECT_EQ(ads()->delayInterstitial(), 19.99f);
}

TEST_F(AdsManagerTest, TheIntervalRunsDownInRealTimeWhileGameTimeIsFrozen) {
  Start();
  Engine::Time::SetTimeScale(0);
  Frames(10);  // the SDK comes up in real time; the countdown starts here
  ASSERT_EQ(ads()->delayInterstitial(), 19.99f);
  // 19.99 s less 1998 frames of 0.01 s leaves about 0.01 s, which the one frame after it uses up.
  Frames(1998);
  EXPECT_GT(ads()->delayInterstitial(), 0);
  Frames(1);
  EXPECT_LE(ads()->delayInterstitial(), 0);
  // Time was frozen before the first frame, so game time has not moved while nearly 20 s of real
  // time passed.
  EXPECT_EQ(Engine::Time::time(), 0);
}

TEST_F(AdsManagerTest, ARewardedAdPaysOnlyWhenWatchedAndRestartsTheIntervalByTheRule) {
  struct Case {
    int watchFrames;
    bool configReset;
    Override override;
    bool rewarded;
    bool resets;
  };
  // 150 frames stop at 1.5 s, short of the 3 s reward, and 301 go just past it. The override beats
  // the configuration in both directions, and NoOverride leaves the choice to the configuration.
  const std::vector<Case> cases = {
      {150, false, Override::NoOverride, false, false}, {301, false, Override::NoOverride, true, false},
      {301, true, Override::NoOverride, true, true},    {301, true, Override::False, true, false},
      {301, false, Override::True, true, true},         {301, true, Override::True, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.watchFrames << " frames, config " << k.configReset << ", override "
                                    << static_cast<int>(k.override));
    TearDown();
    SetUp();
    config->rewardedResetDelay = k.configReset;
    StartLoaded();
    ads()->rewardedResetDelayOverride = k.override;
    std::vector<bool> paid;
    Engine::Time::SetTimeScale(2);
    EXPECT_TRUE(ads()->ShowRewarded([&](bool r) { paid.push_back(r); }));
    Frames(1);
    EXPECT_TRUE(ads()->rewardedVisible());
    EXPECT_TRUE(ads()->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    // One frame of the watch time has already run, to bring in the displayed event.
    Frames(k.watchFrames - 1);
    CloseAd();
    EXPECT_EQ(paid, std::vector<bool>{k.rewarded});
    EXPECT_FALSE(ads()->rewardedVisible());
    EXPECT_EQ(Engine::Time::timeScale(), 2);
    // Without a reset the countdown goes on under the ad: about 19.49 s at frame 60 is below 18 s
    // even after the shortest watch of 150 frames. A reset puts it back to 20 s less the closing
    // frame.
    if (k.resets)
      EXPECT_EQ(ads()->delayInterstitial(), 19.99f);
    else
      EXPECT_LT(ads()->delayInterstitial(), 19);
  }
}

TEST_F(AdsManagerTest, ADisplayFailureCallsTheCallerBackHidesTheOverlayAndReloads) {
  StartLoaded();
  OpenGate();
  int continued = 0;
  sdk()->FailNextDisplay();
  // A delay of 0 raises the overlay, unlike the default of -1, so the failure has an overlay to
  // take down.
  ASSERT_TRUE(ads()->ShowInterstitial([&] { ++continued; }, 0));
  EXPECT_TRUE(overlay()->activeSelf());
  Frames(1);
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(overlay()->activeSelf());
  EXPECT_FALSE(ads()->interstitialVisible());
  EXPECT_EQ(Engine::Time::timeScale(), 1);
  EXPECT_EQ(sdk()->StateOf(config->AndroidInterstitial), DesktopAdMediation::UnitState::Loading);
  // A display that failed must not count as a shown interstitial.
  EXPECT_EQ(hub->dataManager()->GetInterstitialsNb(), 0);

  std::vector<bool> paid;
  sdk()->FailNextDisplay();
  ASSERT_TRUE(ads()->ShowRewarded([&](bool r) { paid.push_back(r); }));
  Frames(1);
  EXPECT_EQ(paid, std::vector<bool>{false});
  EXPECT_EQ(sdk()->StateOf(config->AndroidRewarded), DesktopAdMediation::UnitState::Loading);
  Frames(50);
  EXPECT_TRUE(ads()->IsRewardedAdReady());
  // The failed display did not restart the 20 s countdown; had it done so, the interstitial could
  // not be eligible half a second later.
  EXPECT_TRUE(ads()->IsInterstitial());
}

TEST_F(AdsManagerTest, AFailedLoadIsAskedAgainTwoSecondsOfGameTimeLater) {
  Start();
  sdk()->FailNextLoads(2);  // the first interstitial and the first rewarded ad
  Frames(60);
  EXPECT_EQ(sdk()->StateOf(config->AndroidInterstitial), DesktopAdMediation::UnitState::LoadFailed);
  Engine::Time::SetTimeScale(0.5f);
  // At half speed the 2 s retry delay takes 400 frames, so after 399 both units must still be in
  // the failed state.
  Frames(399);
  EXPECT_EQ(sdk()->StateOf(config->AndroidRewarded), DesktopAdMediation::UnitState::LoadFailed);
  Frames(1);  // 2 s of game time at half speed
  EXPECT_EQ(sdk()->StateOf(config->AndroidInterstitial), DesktopAdMediation::UnitState::Loading);
  EXPECT_EQ(sdk()->StateOf(config->AndroidRewarded), DesktopAdMediation::UnitState::Loading);
  // The load latency runs in real time: 50 frames fill the ad even though game time advances by
  // just 0.25 s.
  Frames(50);
  EXPECT_TRUE(ads()->IsRewardedAdReady());
}

TEST_F(AdsManagerTest, ShownAdsAreCountedAndReportedWithTheirRevenue) {
  StartLoaded();
  OpenGate();
  ASSERT_TRUE(ads()->ShowInterstitial());
  Frames(1);
  sdk()->ClickAd();
  Frames(1);
  CloseAd();
  ASSERT_TRUE(ads()->ShowRewarded([](bool) {}));
  Frames(1);
  CloseAd();

  // The default of -1 tells a counter that was never written from one that holds 0.
  EXPECT_EQ(Engine::Prefs::GetInt("INTERSTITIALS_NB1", -1), 1);
  EXPECT_EQ(Engine::Prefs::GetInt("REWARDEDS_NB1", -1), 1);
  SessionData& s = hub->analyticsManager()->GetSession();
  // The list is compared in order, and banner_show comes first because the banner loads long
  // before the gate opens.
  EXPECT_EQ(s.events,
            (std::vector<std::pair<std::string, int>>{
                {"banner_show", 1}, {"interstitial_show", 1}, {"interstitial_click", 1}, {"rewarded_show", 1}}));
  ASSERT_EQ(s.ads_interstitial.size(), 1u);
  // ordered_json keeps the insertion order, so comparing the dumped text also fixes the order of
  // the fields.
  nlohmann::ordered_json inter = s.ads_interstitial[0].ToJson();
  // rfind from position 0 tests for a prefix. The rest of the id is not pinned down, so the field
  // is removed before the exact comparison.
  EXPECT_EQ(inter["creative_id"].get<std::string>().rfind("creative-", 0), 0u);
  inter.erase("creative_id");
  // The revenue passes through a float: 0.002 widened back to double prints as
  // 0.0020000000949949026.
  EXPECT_EQ(inter.dump(), R"({"revenue":0.0020000000949949026,"country_code":"US","currency":null,)"
                          R"("network_name":"DesktopNetwork","ad_unit_id":"placeholder-interstitial",)"
                          R"("network_placement":"desktop-Interstitial","placement":""})");
  ASSERT_EQ(s.ads_rewarded.size(), 1u);
  EXPECT_EQ(s.ads_rewarded[0].ad_unit_id, config->AndroidRewarded);
  ASSERT_EQ(s.ads_banner.size(), 1u);
  EXPECT_EQ(s.ads_banner[0].placement, AdsManager::BANNER_PLACEMENT);
}

TEST_F(AdsManagerTest, AnalyticsCountsTheFramesWithAFullScreenAdApart) {
  const std::string trace = dataDir + "/trace.jsonl";
  ASSERT_TRUE(Engine::Trace::Open(trace));
  // A zero interval lets OpenGate pass without the usual 20 s wait.
  config->InterstitialInterval = 0;
  StartLoaded();
  OpenGate();
  ASSERT_TRUE(ads()->ShowInterstitial());
  Frames(200);
  CloseAd();  // 200 frames with the ad on screen
  Frames(99);
  // Pausing makes analytics write the session record that is read back below.
  engine->SetPaused(true);
  Frames(1);
  // Closed before reading, so that the file holds the complete record.
  Engine::Trace::Close();
  nlohmann::json session;
  std::ifstream in(trace);
  // Each line is one JSON record; if several are of the analytics kind, the last one is kept.
  for (std::string line; std::getline(in, line);)
    if (auto j = nlohmann::json::parse(line); j["kind"] == "analytics") session = j["record"]["session"];
  ASSERT_TRUE(session.is_object());
  // 200 frames of 0.01 s give 2 s with an ad, and 0.01 s a frame gives 100 fps both with and
  // without one.
  EXPECT_EQ(session["time_ads"], 2);
  EXPECT_EQ(session["fps_ads"], 100);
  EXPECT_EQ(session["fps_no_ads"], 100);
}

TEST_F(AdsManagerTest, TheBannerShowsOnItsStripAndFollowsTheTransparencyRules) {
  Start();
  Frames(10);
  EXPECT_TRUE(strip()->activeSelf());
  EXPECT_FALSE(ads()->bannerHidden());
  EXPECT_EQ(ads()->iBanner->color, Engine::Color(1, 1, 1, 1));
  // The strip is up as soon as the SDK has initialised, but the banner itself needs another 0.5 s
  // to load.
  Frames(50);
  EXPECT_TRUE(sdk()->bannerVisible());
  EXPECT_EQ(sdk()->bannerPlacement(), AdsManager::BANNER_PLACEMENT);
  ads()->HideBanner(true);
  EXPECT_FALSE(strip()->activeSelf());
  EXPECT_FALSE(sdk()->bannerVisible());
  ads()->HideBanner(false);
  EXPECT_TRUE(strip()->activeSelf());

  struct Case {
    bool configTransparent;
    Override override;
    float channels;
  };
  // Transparent means 0 in all four channels, not just alpha. An explicit override wins over the
  // configuration, and NoOverride falls back to it.
  for (const Case& k :
       {Case{false, Override::True, 0}, Case{false, Override::False, 1}, Case{true, Override::NoOverride, 0},
        Case{true, Override::False, 1}, Case{false, Override::NoOverride, 1}}) {
    config->SetTransparentBannerBackground(k.configTransparent);
    ads()->SetBannerTransparencyOverride(k.override);
    EXPECT_EQ(ads()->iBanner->color, Engine::Color(k.channels, k.channels, k.channels, k.channels));
  }
}

TEST_F(AdsManagerTest, WithBannersOffNoBannerIsMadeAndHidingItOnlyWarns) {
  config->UseBanners = false;
  Start();
  Frames(100);
  EXPECT_FALSE(sdk()->bannerCreated());
  EXPECT_FALSE(strip()->activeSelf());
  // The start logs no warning, since the interstitial and rewarded units are still configured; it
  // comes from the HideBanner call.
  EXPECT_EQ(Warnings("[Corvane][CONFIG][Ads] not init"), 0u);
  ads()->HideBanner(true);
  EXPECT_EQ(Warnings("[Corvane][CONFIG][Ads] not init"), 1u);
}

TEST_F(AdsManagerTest, DisplayGdprOpensThePrivacyPageOutsideTheConsentRegionAndTheConsentFlowInside) {
  for (bool region : {false, true}) {
    SCOPED_TRACE(region);
    TearDown();
    SetUp();
    std::vector<std::string> opened;
    // Records the address instead of opening it, so each pass can tell whether the privacy page
    // was asked for.
    Engine::Application::SetUrlOpener([&](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    // Set after SetUp, which rebuilds the configuration, and before Start.
    config->desktopAds.consentRegion = region;
    Start();
    Frames(10);
    ads()->DisplayGDPR();
    EXPECT_EQ(opened, region ? std::vector<std::string>{} : std::vector<std::string>{config->privacyPolicyUrl});
    EXPECT_EQ(sdk()->consentVisible(), region);
  }
}

}  // namespace

namespace {

TEST_F(AdsManagerTest, TheMusicPausesWhileAFullScreenAdShowsAndComesBackAfterwards) {
  StartLoaded();
  SoundManager* sound = hub->soundManager().Get();
  sound->PlayMusic("Home");
  Engine::AudioSource* music = sound->GetMusicAudiosource();
  // Without music playing beforehand, the checks for a pause would prove nothing.
  ASSERT_TRUE(music && music->isPlaying());
  OpenGate();
  ASSERT_TRUE(ads()->ShowInterstitial());
  EXPECT_FALSE(music->isPlaying());  // from the request on
  Frames(1);
  EXPECT_FALSE(music->isPlaying());
  CloseAd();
  EXPECT_TRUE(music->isPlaying());

  // A failed display gives the music back at once; a switch turned off
  // meanwhile keeps it paused.
  ASSERT_TRUE(RunUntil([&] { return sdk()->IsInterstitialReady(config->AndroidInterstitial); }));
  sdk()->FailNextDisplay();
  // Forced, because closing the previous ad has just restarted the interval.
  ASSERT_TRUE(ads()->ShowInterstitial(nullptr, -1, true));
  Frames(1);
  EXPECT_TRUE(music->isPlaying());
  ASSERT_TRUE(RunUntil([&] { return ads()->IsRewardedAdReady(); }));
  sdk()->FailNextDisplay();
  ASSERT_TRUE(ads()->ShowRewarded([](bool) {}));
  Frames(1);
  EXPECT_TRUE(music->isPlaying());
  ASSERT_TRUE(RunUntil([&] { return ads()->IsRewardedAdReady(); }));
  ASSERT_TRUE(ads()->ShowRewarded([](bool) {}));
  Frames(1);
  EXPECT_FALSE(music->isPlaying());
  // Switched off while the ad is up, so the close has to respect the current setting and not the
  // one from before the ad.
  hub->dataManager()->SetSoundMusic(false);
  CloseAd();
  EXPECT_FALSE(music->isPlaying());
}

}  // namespace
