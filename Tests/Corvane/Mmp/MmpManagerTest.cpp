/*
 * Exercises the attribution side of the hub: Init wakes the backend and raises OnMmpsInit,
 * SendEvent passes events on to the backend's SDK, and level milestones recorded by the data
 * manager leave by the same way. Each test starts a run, advances one frame and calls Init itself,
 * so the state before and after it can be told apart. Sent events are read back through
 * RecordedAttributionEvents, or from a LateSdk put into the backend where the test must control
 * the connection.
 */
#include "Mmp/MmpManager.h"

#include "Core/GameObject.h"
#include "Corvane/CorvaneTest.h"
#include "Data/TrelvoDataManager.h"
#include "Mmp/DefaultMmpBackend.h"
#include "Services/AttributionSdk.h"

using namespace Trelvo::Corvane;

namespace {

class MmpManagerTest : public CorvaneTesting::CorvaneTest {};

// An attribution SDK whose connection comes when the test says so.
class LateSdk final : public Engine::AttributionSdk {
 public:
  // Connect copies this into connected. It starts false, so a connection attempt leaves the SDK
  // unconnected until a test sets connected directly.
  bool reachable = false;
  bool connected = false;
  std::vector<std::string> events;

  std::string Name() const override { return "Late"; }
  void Connect(const std::string&) override { connected = reachable; }
  bool IsConnected() const override { return connected; }
  void SetCustomerUserId(const std::string&) override {}
  void LogEvent(const std::string& name) override { events.push_back(name); }
  void SetConsent(bool) override {}
  void RequestDeferredDeepLink(std::function<void(const nlohmann::json&)> answer) override {
    // Answers inside the call with an empty object, so the caller gets its reply without any frame
    // passing.
    answer(nlohmann::json::object());
  }
};

TEST_F(MmpManagerTest, InitWakesTheBackendRaisesTheEventOnceAndEventsFanOut) {
  StartRun();
  Frames(1);
  MmpManager* mmp = hub->mmpManager().Get();
  DefaultMmpBackend* backend = mmp->mmpBackend.Get();
  int raised = 0;
  std::vector<std::string> order;
  Engine::Connection first = mmp->OnMmpsInit.Connect([&] {
    ++raised;
    order.push_back("first");
    // The backend is awake and connected by the time listeners hear of it.
    EXPECT_TRUE(backend->gameObject()->activeSelf());
    EXPECT_TRUE(backend->attribution().is_init);
  });
  Engine::Connection second = mmp->OnMmpsInit.Connect([&] { order.push_back("second"); });

  mmp->SendEvent("before_init");  // waits for Init
  EXPECT_FALSE(mmp->IsInit());
  EXPECT_FALSE(backend->gameObject()->activeSelf());
  mmp->Init();
  EXPECT_TRUE(mmp->IsInit());
  mmp->Init();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

  int late = 0;
  // Connected after the event was raised: a late listener is not called for the past, and a
  // further Init does not raise it again.
  Engine::Connection lateOne = mmp->OnMmpsInit.Connect([&] { ++late; });
  mmp->Init();
  EXPECT_EQ(late, 0);

  mmp->SendEvent("level_up");
  mmp->SendEvent("20_game_launch");
  // The event sent before Init was held rather than dropped, and it goes out ahead of those sent
  // later.
  EXPECT_EQ(RecordedAttributionEvents(), (std::vector<std::string>{"before_init", "level_up", "20_game_launch"}));
  EXPECT_EQ(backend->Name(), "DESKTOPATTRIBUTION");
}

TEST_F(MmpManagerTest, DeferredDeepLinkGivesAnEmptyAttribution) {
  StartRun();
  Frames(1);
  hub->mmpManager()->Init();
  const AttributionData& a = hub->mmpManager()->mmpBackend->attribution();
  EXPECT_EQ(a.ToJson().dump(),
            R"({"is_init":true,"advertising_id":null,"ad_network":null,"campaign_id":null,"campaign_name":null,)"
            R"("site_id":null,"referrer":null,"deferred_deeplink_url":null,"clicked_attribution_link":false,)"
            R"("is_first_session":false})");
}

TEST_F(MmpManagerTest, BackendSwitchedOffTakesNoPartButInitStillRaises) {
  // Set before StartRun so that the whole run sees the backend switched off.
  config->UseMmpBackend = false;
  StartRun();
  Frames(1);
  MmpManager* mmp = hub->mmpManager().Get();
  int raised = 0;
  Engine::Connection raising = mmp->OnMmpsInit.Connect([&] { ++raised; });
  mmp->Init();
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(mmp->IsInit());
  mmp->SendEvent("level_up");
  EXPECT_TRUE(RecordedAttributionEvents().empty());
  EXPECT_FALSE(mmp->mmpBackend->gameObject()->activeSelf());
  EXPECT_FALSE(mmp->mmpBackend->sdk()->IsConnected());
}

TEST_F(MmpManagerTest, AMilestoneTheBackendRefusesIsNotFlaggedAndGoesOutWithTheNextWin) {
  StartRun();
  Frames(1);
  MmpManager* mmp = hub->mmpManager().Get();
  TrelvoDataManager* data = hub->dataManager().Get();
  auto sdk = std::make_unique<LateSdk>();
  // SetSdk takes ownership, so this raw pointer is the test's only way to the fake, and it holds
  // only while the backend keeps it.
  LateSdk* late = sdk.get();
  mmp->mmpBackend->SetSdk(std::move(sdk));
  mmp->Init();
  data->IncrementLevelPlayed(3, true);
  EXPECT_TRUE(late->events.empty());
  // The flag marks a milestone as delivered, not as reached; set here, it would stop the next win
  // from sending the event.
  EXPECT_FALSE(data->IsMmpEventSent("3_level_reached")) << "refused, so not sent";

  late->connected = true;
  data->IncrementLevelPlayed(3, true);
  // The second win sends and sets the flag, so this third one adds nothing and events keeps a
  // single entry.
  data->IncrementLevelPlayed(3, true);
  EXPECT_EQ(late->events, std::vector<std::string>{"3_level_reached"});
  EXPECT_TRUE(data->IsMmpEventSent("3_level_reached"));
}

}  // namespace
