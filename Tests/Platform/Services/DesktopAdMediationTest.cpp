/*
 * A simulated ad service is driven frame by frame, and every event it raises is compared by name,
 * unit and frame number. Calls such as Load and Show only ask for something: the answer arrives in
 * a later frame, counted in real time and not in scaled time. Most tests call MakeInitialized
 * first, which leaves them at frame 25 with an empty event list. From there a load takes 50
 * frames, an interstitial 200 and a rewarded ad 300. The later tests cover the on-screen card, the
 * consent flow, the debugger and the trace.
 */
#include "Services/DesktopAdMediation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/Trace.h"
#include "Core/GameObject.h"
#include "Core/Scene.h"
#include "Render/Screen.h"
#include "Services/DesktopAdScreen.h"
#include "Support/EngineTest.h"
#include "Time/Time.h"
#include "UI/EventSystem.h"
#include "UI/RectTransformUtility.h"
#include "UI/Text.h"

using namespace Engine;
using testing::ElementsAre;

namespace EngineTesting {
namespace {

constexpr const char* INTER = "inter-unit";
constexpr const char* REWARD = "reward-unit";
constexpr const char* BANNER = "banner-unit";

// A stand-in with round numbers, stepped at 10 ms; every event it raises is
// written down with the frame it came in.
class DesktopAdMediationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // At 10 ms a frame these come to 25, 50, 200, 300 and 1000 frames; the frame numbers expected
    // in the tests are sums of them.
    settings.initLatency = 0.25f;
    settings.loadLatency = 0.5f;
    settings.interstitialDuration = 2.0f;
    settings.rewardedDuration = 3.0f;
    settings.bannerRefreshInterval = 10.0f;
    settings.revenuePerImpression = 0.004;
  }
  void TearDown() override {
    // The service keeps its screen in the engine's persistent scene, so it has to go while the
    // engine is still there.
    sdk.reset();
    EngineTest::TearDown();
  }

  // Tests change `settings` before calling this, since the service is built from it. The handlers
  // are connected before Initialize, so that its event is recorded too, and ads are left open
  // until a test closes them.
  void Make() {
    sdk = std::make_unique<DesktopAdMediation>(settings);
    sdk->SetClosesByItself(false);
    Record();
  }
  // Runs the 25 frames that initialising takes and forgets its event. The ASSERT leaves only this
  // helper, not the test that called it.
  void MakeInitialized() {
    Make();
    sdk->Initialize();
    Frames(25);
    ASSERT_TRUE(sdk->IsInitialized());
    seen.clear();
  }

  void Record() {
    // Makes a handler that writes down the name and the unit. The trailing pack swallows whatever
    // else an event passes, so one handler fits signals with different arguments, and the name is
    // captured by value because the handler outlives this call.
    auto note = [this](std::string name) {
      return [this, name](const std::string& unit, auto&&...) { seen.push_back(Stamp(name + " " + unit)); };
    };
    c.push_back(sdk->onSdkInitialized.Connect([this](const AdMediationConfiguration& config) {
      seen.push_back(Stamp("initialised " + config.countryCode));
    }));
    // Both full-screen formats raise the same set of events, so one loop connects them and the
    // prefix tells them apart.
    for (auto [events, prefix] : {std::pair{&sdk->interstitial, "i."}, std::pair{&sdk->rewarded, "r."}}) {
      std::string p = prefix;
      c.push_back(events->onLoaded.Connect(note(p + "loaded")));
      c.push_back(events->onLoadFailed.Connect(note(p + "loadFailed")));
      c.push_back(events->onDisplayFailed.Connect(note(p + "displayFailed")));
      c.push_back(events->onDisplayed.Connect(note(p + "displayed")));
      c.push_back(events->onHidden.Connect(note(p + "hidden")));
      c.push_back(events->onClicked.Connect(note(p + "clicked")));
      c.push_back(events->onRevenuePaid.Connect([this, p](const std::string& unit, const AdInfo& ad) {
        seen.push_back(Stamp(p + "revenue " + unit));
        revenues.push_back(ad);
      }));
    }
    c.push_back(sdk->onRewardReceived.Connect(note("r.reward")));
    c.push_back(sdk->banner.onLoaded.Connect(note("b.loaded")));
    c.push_back(sdk->banner.onClicked.Connect(note("b.clicked")));
    c.push_back(sdk->banner.onRevenuePaid.Connect([this](const std::string& unit, const AdInfo& ad) {
      seen.push_back(Stamp("b.revenue " + unit));
      revenues.push_back(ad);
    }));
  }
  // For example "f75 i.loaded inter-unit" for a load that ends in frame 75.
  std::string Stamp(const std::string& what) const {
    return "f" + std::to_string(engine->clock.frameCount) + " " + what;
  }

  DesktopAdSettings settings;
  std::unique_ptr<DesktopAdMediation> sdk;
  std::vector<Connection> c;
  std::vector<std::string> seen;
  std::vector<AdInfo> revenues;
};

TEST_F(DesktopAdMediationTest, InitialisesAfterItsLatencyFromTheFrameNeverInsideTheCall) {
  settings.countryCode = "FR";
  settings.consentRegion = true;
  Make();
  sdk->Initialize();
  sdk->Initialize();  // once is enough
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(sdk->IsInitialized());
  // The configuration stays empty until initialising has finished.
  EXPECT_EQ(sdk->GetConfiguration().countryCode, "");
  Frames(25);
  // 0.25 s at 10 ms a frame is 25 frames, and the second Initialize adds no second event.
  EXPECT_THAT(seen, ElementsAre("f25 initialised FR"));
  EXPECT_EQ(sdk->GetConfiguration().countryCode, "FR");
  EXPECT_TRUE(sdk->GetConfiguration().isConsentRegion);
  // Its screen is a persistent object, kept across scene loads.
  ASSERT_NE(sdk->screen(), nullptr);
  EXPECT_EQ(sdk->screen()->gameObject()->scene(), engine->scenes().persistentScene());
}

TEST_F(DesktopAdMediationTest, LoadsFollowTheFillRateAndTheTestControls) {
  // The expected list has one line if the first load succeeds and two if it fails, because only a
  // failure is followed by a second try.
  struct Case {
    float fill;
    int failNext;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {1.0f, 0, {"f75 i.loaded inter-unit"}},
      {0.0f, 0, {"f75 i.loadFailed inter-unit", "f125 i.loadFailed inter-unit"}},
      {1.0f, 1, {"f75 i.loadFailed inter-unit", "f125 i.loaded inter-unit"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "fill " << k.fill << ", failing " << k.failNext);
    // Run by hand so that each case gets a new engine whose frames count from zero again.
    TearDown();
    SetUp();
    // SetUp does not touch the fill rate, so each case has to set its own.
    settings.fillRate = k.fill;
    MakeInitialized();
    sdk->FailNextLoads(k.failNext);
    sdk->LoadInterstitial(INTER);
    sdk->LoadInterstitial(INTER);  // a load under way is not started twice
    Frames(50);
    // The first load ends in frame 25 + 50 = 75, so a retry from here ends in frame 125.
    if (!sdk->IsInterstitialReady(INTER)) sdk->LoadInterstitial(INTER);
    Frames(50);
    EXPECT_EQ(seen, k.expected);
    EXPECT_EQ(sdk->IsInterstitialReady(INTER), k.fill > 0);
    EXPECT_FALSE(sdk->IsRewardedAdReady(INTER));  // ready for its own format only
  }
}

TEST_F(DesktopAdMediationTest, ASeededRunFillsTheSameWayAndTimeScaleZeroDoesNotStopIt) {
  // Set once for both runs, as SetUp leaves this field alone.
  settings.fillRate = 0.5f;
  auto outcomes = [&] {
    TearDown();
    SetUp();
    // The same seed in both runs is what makes their fills comparable.
    engine->random().InitState(7);
    MakeInitialized();
    Time::SetTimeScale(0);  // the service runs in real time
    for (int i = 0; i < 12; ++i) {
      // A unit of its own for each load, so the twelve answers stay apart.
      sdk->LoadRewardedAd(REWARD + std::to_string(i));
      Frames(50);
    }
    // Returned as a copy, so the second run can clear the list without touching the first result.
    return seen;
  };
  std::vector<std::string> first = outcomes();
  EXPECT_EQ(first.size(), 12u);
  EXPECT_EQ(outcomes(), first);
  int filled = 0;
  for (const auto& line : first) filled += line.find("r.loaded") != std::string::npos;
  // Both outcomes have to occur, or two equal runs would say nothing about the seed.
  EXPECT_GT(filled, 0);
  EXPECT_LT(filled, 12);
}

TEST_F(DesktopAdMediationTest, AnInterstitialShowsItsCountdownThenClosesOnlyOnceItHasRunDown) {
  MakeInitialized();
  sdk->LoadInterstitial(INTER);
  Frames(50);
  seen.clear();
  sdk->ShowInterstitial(INTER);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(sdk->IsInterstitialReady(INTER));  // used up by the show
  Frames(1);
  // Asked for in frame 75 and displayed in the next one, with the revenue paid in the same frame.
  EXPECT_THAT(seen, ElementsAre("f76 i.displayed inter-unit", "f76 i.revenue inter-unit"));
  ASSERT_EQ(revenues.size(), 1u);
  EXPECT_DOUBLE_EQ(revenues[0].revenue, 0.004);
  EXPECT_EQ(revenues[0].networkName, DesktopAdMediation::NETWORK_NAME);
  EXPECT_EQ(revenues[0].adUnitId, INTER);
  EXPECT_FALSE(revenues[0].creativeId.empty());

  sdk->Close();  // the countdown still runs
  Frames(100);
  EXPECT_TRUE(sdk->IsShowing());
  EXPECT_FALSE(sdk->CanClose());
  // With the 1 and 100 frames before, this makes 200 since the show, the full 2 s.
  Frames(99);
  EXPECT_TRUE(sdk->CanClose());  // 2 s after the show
  sdk->ClickAd();
  sdk->Close();
  Frames(1);
  // The display and revenue events are still in the list, so only the presence of these two is
  // checked, not their order.
  EXPECT_THAT(seen, testing::IsSupersetOf({"f276 i.clicked inter-unit", "f276 i.hidden inter-unit"}));
  EXPECT_FALSE(sdk->IsShowing());
}

TEST_F(DesktopAdMediationTest, ShowsThatCannotHappenFailAndUseUpWhatWasLoaded) {
  MakeInitialized();
  sdk->ShowInterstitial(INTER);  // nothing loaded
  Frames(1);
  EXPECT_THAT(seen, ElementsAre("f26 i.displayFailed inter-unit"));

  sdk->LoadInterstitial(INTER);
  sdk->LoadRewardedAd(REWARD);
  Frames(50);
  seen.clear();
  sdk->FailNextDisplay();
  sdk->ShowInterstitial(INTER);
  Frames(1);
  // The forced failure falls in frame 25 + 1 + 50 + 1 = 77, although an ad had been loaded.
  EXPECT_THAT(seen, ElementsAre("f77 i.displayFailed inter-unit"));
  EXPECT_FALSE(sdk->IsInterstitialReady(INTER));
  EXPECT_FALSE(sdk->IsShowing());

  seen.clear();
  sdk->ShowRewardedAd(REWARD);
  sdk->LoadInterstitial(INTER);
  Frames(50);
  sdk->ShowInterstitial(INTER);  // one full-screen ad at a time
  Frames(1);
  // The rewarded ad is still open because nothing has closed it. Loading behind it works, but the
  // show fails in frame 77 + 50 + 1 = 128.
  EXPECT_EQ(seen.back(), "f128 i.displayFailed inter-unit");
  EXPECT_EQ(sdk->showingFormat(), DesktopAdMediation::Format::Rewarded);
}

TEST_F(DesktopAdMediationTest, ARewardedAdRewardsOnlyAfterItsCountdownAndMayBeClosedBefore) {
  struct Case {
    int framesBeforeClose;
    bool rewarded;
  };
  // 150 frames are half of the 3 s countdown and 300 are all of it.
  for (const Case& k : {Case{150, false}, Case{300, true}}) {
    SCOPED_TRACE(k.framesBeforeClose);
    TearDown();
    SetUp();
    MakeInitialized();
    sdk->LoadRewardedAd(REWARD);
    Frames(50);
    sdk->ShowRewardedAd(REWARD);
    Frames(k.framesBeforeClose);
    // Unlike an interstitial, a rewarded ad can be closed during its countdown, at the price of
    // the reward.
    EXPECT_TRUE(sdk->CanClose());
    sdk->Close();
    Frames(1);
    std::vector<std::string> expected = {"f75 r.loaded reward-unit", "f76 r.displayed reward-unit",
                                         "f76 r.revenue reward-unit"};
    // The show was asked for in frame 75, so the countdown ends in frame 75 + 300 = 375, before
    // the ad is closed.
    if (k.rewarded) expected.push_back("f375 r.reward reward-unit");
    // The hidden event belongs to the frame just run, 226 in the first case and 376 in the second.
    expected.push_back(Stamp("r.hidden reward-unit"));
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(DesktopAdMediationTest, HeadlessAdsCloseByThemselvesAfterTheirDuration) {
  MakeInitialized();
  sdk->SetClosesByItself(true);
  sdk->LoadInterstitial(INTER);
  sdk->LoadRewardedAd(REWARD);
  Frames(50);
  seen.clear();
  sdk->ShowInterstitial(INTER);
  Frames(202);
  // The countdown ends in frame 75 + 200 = 275 and the ad hides itself in the next.
  EXPECT_THAT(seen, ElementsAre("f76 i.displayed inter-unit", "f76 i.revenue inter-unit", "f276 i.hidden inter-unit"));
  seen.clear();
  sdk->ShowRewardedAd(REWARD);
  Frames(302);
  // The second show is asked for in frame 75 + 202 = 277, so the reward comes in frame 577 and the
  // hiding one frame later.
  EXPECT_THAT(seen, ElementsAre("f278 r.displayed reward-unit", "f278 r.revenue reward-unit",
                                "f577 r.reward reward-unit", "f578 r.hidden reward-unit"));
}

TEST_F(DesktopAdMediationTest, AShownBannerLoadsIsPaidAndRefreshesWhileAHiddenOneWaits) {
  MakeInitialized();
  sdk->CreateBanner(BANNER, BannerPosition::BottomCenter);
  sdk->SetBannerPlacement(BANNER, "PLACE");
  Frames(100);
  EXPECT_TRUE(seen.empty());  // created, not shown: nothing loads
  sdk->ShowBanner(BANNER);
  Frames(51);
  // Shown in frame 125, so the load ends 51 frames later: its 50 frames are counted from the first
  // frame after the call.
  EXPECT_THAT(seen, ElementsAre("f176 b.loaded banner-unit", "f176 b.revenue banner-unit"));
  EXPECT_TRUE(sdk->bannerVisible());
  ASSERT_EQ(revenues.size(), 1u);
  EXPECT_EQ(revenues[0].placement, "PLACE");
  sdk->HideBanner(BANNER);
  EXPECT_FALSE(sdk->bannerVisible());
  // 15 s, well past the 10 s refresh interval.
  Frames(1500);
  EXPECT_EQ(seen.size(), 2u);  // no refresh while hidden
  sdk->ShowBanner(BANNER);
  Frames(51);
  // Showing it again brings one more load and one more payment within those 51 frames.
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(DesktopAdMediationTest, TheCloseButtonOnScreenClosesTheAdAndHidesTheCard) {
  Screen::SetResolution(720, 1280);
  engine->scenes().NewScene("Game");
  // The close button needs an event system to receive the pointer queued below.
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  MakeInitialized();
  sdk->LoadInterstitial(INTER);
  Frames(50);
  sdk->ShowInterstitial(INTER);
  Frames(2);
  GameObject* card = engine->scenes().persistentScene()->Find("AdMediation/FullScreen");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->activeInHierarchy());
  auto* countdown = engine->scenes().persistentScene()->Find("AdMediation/FullScreen/Card/tCountdown");
  ASSERT_NE(countdown, nullptr);
  // The 2 s countdown has barely started, and what is left is shown as a whole number.
  EXPECT_EQ(countdown->GetComponent<Text>()->text, "Close in 2");
  GameObject* button = engine->scenes().persistentScene()->Find("AdMediation/FullScreen/Card/bClose");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->activeSelf());
  // More than the rest of the 200-frame countdown, so the button must be there by now.
  Frames(200);
  EXPECT_TRUE(button->activeSelf());
  auto close = RectTransformUtility::ScreenCenterOf("AdMediation/FullScreen/Card/bClose");
  ASSERT_TRUE(close.has_value());
  // The press and release go through the engine's input like a real tap, so this also shows that
  // nothing covers the button.
  engine->input().QueueDown(*close);
  engine->input().QueueUp(*close);
  Frames(3);
  EXPECT_FALSE(sdk->IsShowing());
  EXPECT_FALSE(card->activeInHierarchy());
  Screen::Reset();
}

TEST_F(DesktopAdMediationTest, TheConsentFlowAnswersOnceAndTheDebuggerListsUnitsAndEvents) {
  MakeInitialized();
  std::vector<bool> answers;
  sdk->ShowConsentFlowForExistingUser([&](bool answered) { answers.push_back(answered); });
  EXPECT_TRUE(sdk->consentVisible());
  sdk->AnswerConsent(false);
  sdk->AnswerConsent(true);  // already answered
  Frames(1);
  // The callback reports that the question was answered, not what the answer was: it gets true
  // once although consent was refused.
  EXPECT_EQ(answers, std::vector<bool>{true});
  // The first answer stands; the later true is ignored.
  EXPECT_EQ(sdk->consentAnswer(), false);
  EXPECT_FALSE(sdk->consentVisible());

  sdk->LoadInterstitial(INTER);
  Frames(50);
  sdk->ShowMediationDebugger();
  Frames(1);
  GameObject* body = engine->scenes().persistentScene()->Find("AdMediation/Debugger/tBody");
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->activeInHierarchy());
  const std::string& text = body->GetComponent<Text>()->text;
  EXPECT_THAT(text, testing::HasSubstr("SDK initialised · country US · consent region no"));
  EXPECT_THAT(text, testing::HasSubstr("Interstitial  inter-unit  ready"));
  // The body also lists past events, here the load that has just finished.
  EXPECT_THAT(text, testing::HasSubstr("InterstitialLoaded inter-unit"));
  sdk->CloseDebugger();
  Frames(1);
  EXPECT_FALSE(body->activeInHierarchy());
}

TEST_F(DesktopAdMediationTest, EveryCallAndEventGoesToTheTrace) {
  namespace fs = std::filesystem;
  const fs::path path = fs::temp_directory_path() / ("ads-trace-" + std::to_string(::getpid()) + ".jsonl");
  // Opened before the service is made, so that its first call is already written down.
  ASSERT_TRUE(Trace::Open(path.string()));
  Make();
  sdk->SetExtraParameter("disable_all_logs", "true");
  sdk->Initialize();
  Frames(25);
  sdk->LoadInterstitial(INTER);
  Frames(50);
  // The file is closed before it is read, so that all its lines are there.
  Trace::Close();
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["kind"], "ads");
    // Frame and time are left out of the comparison, and the kind has just been checked.
    j.erase("frame");
    j.erase("time");
    j.erase("kind");
    // The JSON library sorts object keys, so the dumped text has a fixed order: "detail" before
    // "event".
    lines.push_back(j.dump());
  }
  fs::remove(path);
  EXPECT_THAT(lines, ElementsAre(R"({"call":"SetExtraParameter","key":"disable_all_logs","value":"true"})",
                                 R"({"call":"Initialize"})", R"({"detail":"US","event":"SdkInitialized"})",
                                 R"({"call":"LoadInterstitial","unit":"inter-unit"})",
                                 R"({"event":"InterstitialLoaded","unit":"inter-unit"})"));
}

TEST_F(DesktopAdMediationTest, TheScreenGoesAwayWithItsSdk) {
  MakeInitialized();
  // A Ref turns false once its object is destroyed, which makes it fit to watch the screen go.
  Ref<DesktopAdScreen> screen = sdk->screen();
  ASSERT_TRUE(screen);
  // The handlers are disconnected before the signals they hang on are destroyed.
  c.clear();
  sdk.reset();
  Frames(2);
  EXPECT_FALSE(screen);
  EXPECT_EQ(engine->scenes().persistentScene()->Find(DesktopAdMediation::SCREEN_NAME), nullptr);
}

}  // namespace
}  // namespace EngineTesting
