/*
 * Drives a TrelvoManager through engine runs and checks what must hold across start-up, scene
 * changes and restarts: the single instance, its services, the stored launch count and the game
 * session. StartRun leaves engine and hub ready, and Frames then advances the run, which matters
 * because a launch is counted in the first frame. Game tests call OnGameStarted, OnGameFinished or
 * OnGameAbandoned and read the outcome from the data manager, the analytics session and the
 * recorded attribution events.
 */
#include "TrelvoManager.h"

#include <fstream>

#include "ABTesting/ABTestingManager.h"
#include "Ads/AdsManager.h"
#include "Analytics/AnalyticsManager.h"
#include "Connectivity/NoInternetManager.h"
#include "Connectivity/PushNotificationManager.h"
#include "Core/GameObject.h"
#include "Core/Instantiator.h"
#include "Core/Scene.h"
#include "Core/Transform.h"
#include "Corvane/CorvaneTest.h"
#include "Data/TrelvoDataManager.h"
#include "Gdpr/GdprManager.h"
#include "I18n/I18nManager.h"
#include "Mmp/DefaultMmpBackend.h"
#include "Mmp/MmpManager.h"
#include "Settings/SettingManager.h"
#include "Social/SocialManager.h"
#include "Sound/SoundManager.h"
#include "Vibration/VibrationManager.h"

using namespace Trelvo::Corvane;
using Engine::Debug;
using Engine::LogLevel;

namespace {

class TrelvoManagerTest : public CorvaneTesting::CorvaneTest {};

// Looks in both scenes because the hub lives in the persistent one while a duplicate could sit in
// either.
int CountHubs(Engine::EngineLoop& e) {
  int n = 0;
  for (Engine::Scene* s : {e.scenes().activeScene(), e.scenes().persistentScene()})
    for (const auto& root : s->Roots())
      n += static_cast<int>(root->GetComponentsInChildren<TrelvoManager>(true).size());
  return n;
}

TEST_F(TrelvoManagerTest, StartUpRegistersEveryServiceOfTheTemplateAndPersists) {
  StartRun();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(BaseManager::trelvoManager(), hub);
  EXPECT_EQ(hub->gameObject()->scene(), engine->scenes().persistentScene());
  EXPECT_TRUE(hub->dataManager());
  EXPECT_TRUE(hub->mmpManager());
  EXPECT_TRUE(hub->abTestingManager());
  EXPECT_TRUE(hub->analyticsManager());
  EXPECT_TRUE(hub->requestManager());
  EXPECT_TRUE(hub->noInternetManager());
  EXPECT_TRUE(hub->pushNotificationManager());
  EXPECT_TRUE(hub->socialManager());
  EXPECT_TRUE(hub->gdprManager());
  EXPECT_TRUE(hub->adsManager());
  EXPECT_TRUE(hub->soundManager());
  EXPECT_TRUE(hub->vibrationManager());
  EXPECT_TRUE(hub->i18nManager());
  EXPECT_TRUE(hub->settingManager());
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 0u);
  int initLines = 0;
  // Adds 1 for each message equal to the whole line, so a second initialisation would give 2.
  for (const auto& e : Debug::Captured()) initLines += e.message == "[Corvane] TrelvoManager : Initialize !";
  EXPECT_EQ(initLines, 1);

  engine->scenes().NewScene("Next");
  Frames(1);
  EXPECT_EQ(TrelvoManager::instance(), hub);
}

TEST_F(TrelvoManagerTest, BeforeFirstSceneHookClonesTheHubOnce) {
  TrelvoBootstrapper::Register();
  engine = std::make_unique<Engine::EngineLoop>();
  engine->scenes().LoadScene("Game");  // no scene loader here; the hook runs all the same
  ASSERT_NE(TrelvoManager::instance(), nullptr);
  // The hook has already made a hub by now, so this direct call must find it and add none.
  TrelvoBootstrapper::ExecuteTrelvoManager();
  EXPECT_EQ(CountHubs(*engine), 1);
  // Hooks are registered by a static call, not on this engine, so the name is given a null
  // callback before the test ends.
  Engine::SceneManager::AddBeforeFirstSceneLoad(TrelvoBootstrapper::HOOK_NAME, nullptr);
}

TEST_F(TrelvoManagerTest, FirstRunCountsLaunchOneAndTheSecondRunIsNotFirst) {
  StartRun();
  // Still 0 because the first frame counts the launch, not start-up.
  EXPECT_EQ(hub->GetPlayerLaunchCount(), 0);
  Frames(1);
  EXPECT_EQ(hub->GetPlayerLaunchCount(), 1);
  EXPECT_TRUE(hub->IsFirstTimeAppLaunched());
  Frames(5);
  EXPECT_TRUE(hub->IsFirstTimeAppLaunched());

  Restart();
  Frames(1);
  EXPECT_EQ(hub->GetPlayerLaunchCount(), 2);
  EXPECT_FALSE(hub->IsFirstTimeAppLaunched());
  // The fallback of -1 tells a missing key from a stored count, so this shows the number reached
  // Prefs and not just the hub.
  EXPECT_EQ(Engine::Prefs::GetInt("TRELVO_PLAYER_LAUNCH_COUNT1", -1), 2);
}

TEST_F(TrelvoManagerTest, OnlyTheTwentiethLaunchSendsItsEventWhenAttributionInitialises) {
  for (int run : {19, 20, 21}) {
    SCOPED_TRACE(run);
    // The framework has already called SetUp once and calls TearDown at the end, so tearing down
    // first keeps the calls paired for each run.
    TearDown();
    SetUp();
    // Stores one launch less than the run under test, since the first frame adds one: 19 stored
    // becomes launch 20 and sends its event, while 18 and 20 become 19 and 21 and send nothing.
    ADataManager::SetInt(TrelvoDataManager::PLAYER_LAUNCH_COUNT, run - 1);
    StartRun();
    Frames(1);
    EXPECT_TRUE(RecordedAttributionEvents().empty());
    hub->mmpManager()->Init();
    hub->mmpManager()->Init();  // raised once, whoever calls again
    Frames(1);
    std::vector<std::string> expected;
    if (run == 20) expected.push_back("20_game_launch");
    EXPECT_EQ(RecordedAttributionEvents(), expected);
  }
}

TEST_F(TrelvoManagerTest, RepeatedStartCountsOneGameAndKeepsTheFirstLevel) {
  StartRun();
  Frames(1);
  hub->mmpManager()->Init();
  hub->OnGameStarted(5);
  // A start while a game is running is dropped whole: level 7 is not taken, and neither the game
  // count nor the session grows.
  hub->OnGameStarted(7);
  EXPECT_TRUE(hub->HasGameStarted());
  EXPECT_EQ(hub->currentLevel(), 5);
  EXPECT_EQ(hub->dataManager()->GetPlayerGameCount(), 1);
  EXPECT_EQ(hub->analyticsManager()->GetSession().games.size(), 1u);

  hub->OnGameFinished(true, 0);
  EXPECT_FALSE(hub->HasGameStarted());
  EXPECT_EQ(hub->currentLevel(), 5);
  EXPECT_EQ(RecordedAttributionEvents(), std::vector<std::string>{"5_level_reached"});
  EXPECT_EQ(hub->analyticsManager()->GetSession().nb_win, 1);
}

TEST_F(TrelvoManagerTest, FinishWithoutAStartChangesNothing) {
  StartRun();
  Frames(1);
  // Attribution is initialised first, so the empty event list at the end comes from the ignored
  // finish and not from an event still waiting.
  hub->mmpManager()->Init();
  hub->OnGameFinished(true, 3);
  EXPECT_FALSE(hub->HasGameStarted());
  EXPECT_EQ(hub->dataManager()->GetPlayerGameCount(), 0);
  EXPECT_EQ(hub->currentLevel(), 0);
  const SessionData& s = hub->analyticsManager()->GetSession();
  EXPECT_EQ(s.nb_win + s.nb_lose + s.nb_start, 0);
  EXPECT_TRUE(RecordedAttributionEvents().empty());
}

// An abandoned game ends without a result: no win or loss, no milestone, and
// a finish after it is ignored; the next start counts as a game of its own.
TEST_F(TrelvoManagerTest, AnAbandonedGameEndsWithoutAResultAndTheNextStartCounts) {
  StartRun();
  Frames(1);
  hub->mmpManager()->Init();
  hub->OnGameAbandoned();
  EXPECT_TRUE(hub->analyticsManager()->GetSession().games.empty()) << "nothing to abandon";

  hub->OnGameStarted(5);
  Frames(3);
  hub->OnGameAbandoned();
  EXPECT_FALSE(hub->HasGameStarted());
  hub->OnGameFinished(true, 0);
  EXPECT_TRUE(RecordedAttributionEvents().empty());
  // Bound by reference, so the checks after the second start see games[1] appear in this same
  // session.
  const SessionData& s = hub->analyticsManager()->GetSession();
  ASSERT_EQ(s.games.size(), 1u);
  EXPECT_EQ(s.games[0]->status, "START");
  // A frame lasts 0.01 s, so the three frames between start and abandon make 30 ms.
  EXPECT_EQ(s.games[0]->playtime, 30);
  EXPECT_EQ(s.nb_start, 1) << "started and never finished";
  EXPECT_EQ(s.nb_win + s.nb_lose, 0);

  hub->OnGameStarted(7);
  EXPECT_EQ(hub->currentLevel(), 7);
  EXPECT_EQ(hub->dataManager()->GetPlayerGameCount(), 2);
  hub->OnGameFinished(false, 0);
  EXPECT_EQ(s.games[1]->status, "LOSE");
  EXPECT_EQ(s.games[0]->playtime, 30) << "the abandoned record is left as it was";
}

TEST_F(TrelvoManagerTest, StoreBuildsClearTheDebugOptionsDeveloperBuildsKeepThem) {
  struct Case {
    Engine::InstallMode mode;
    bool debugBuild;
    bool testBuild;
  };
  // Of these cases, just the store install without a debug build is no test build; Developer and
  // Editor are test builds even with the debug flag off.
  for (Case c : {Case{Engine::InstallMode::Store, false, false}, Case{Engine::InstallMode::Store, true, true},
                 Case{Engine::InstallMode::Developer, false, true}, Case{Engine::InstallMode::Editor, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.debugBuild);
    TearDown();
    SetUp();
    // Mode, debug flag and options must be set before StartRun, because the hub clears the options
    // while it starts.
    Engine::Application::SetInstallMode(c.mode);
    Engine::Application::OverrideDebugBuild(c.debugBuild);
    config->activeLogs = TrelvoLogCategories::CorvaneRequests | TrelvoLogCategories::AdMediationLogs;
    config->ABDebugLog = true;
    EXPECT_EQ(TrelvoManager::IsTestBuild(), c.testBuild);
    StartRun();
    EXPECT_EQ(hub->trelvoConfig->activeLogs, c.testBuild ? config->activeLogs : TrelvoLogCategories::None);
    EXPECT_EQ(hub->trelvoConfig->ABDebugLog, c.testBuild);
    // Expected in the store case too: this line does not depend on the log categories cleared
    // there.
    EXPECT_TRUE(Debug::HasLogged(LogLevel::Info, "[Corvane] TrelvoManager : Initialize !"));
  }
}

TEST_F(TrelvoManagerTest, ASecondHubIsDestroyedAndTheFirstStays) {
  StartRun();
  Frames(1);
  TrelvoDataManager* firstStore = hub->dataManager().Get();
  // A scene that carries a hub of its own, loaded after start-up.
  engine->scenes().NewScene("WithHub");
  // The second hub is gone before Instantiate returns, so the result is null and must not be used.
  Engine::GameObject* second = Engine::Instantiate(Engine::Resources::Load<Engine::Prefab>("TrelvoManager"));
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(TrelvoManager::instance(), hub);
  EXPECT_EQ(BaseManager::trelvoManager(), hub);
  EXPECT_EQ(hub->dataManager().Get(), firstStore);
  EXPECT_EQ(CountHubs(*engine), 1);
  // Two more frames would let a surviving second hub count a launch of its own.
  Frames(2);
  EXPECT_EQ(hub->GetPlayerLaunchCount(), 1);
}

TEST_F(TrelvoManagerTest, TheTemplateHoldsTheServicesInHookOrderAndAnInactiveBackend) {
  StartRun();
  std::vector<std::string> live;
  for (const auto& c : hub->gameObject()->Components())
    if (c.get() != static_cast<Engine::Component*>(hub->transform())) live.push_back(c->TypeName());
  // Pins the order of the components on the object, which is not sorted by HookOrder: AdsManager
  // with -15 stands after MmpManager with -14. A service added to this object must be added here
  // too.
  EXPECT_EQ(live, (std::vector<std::string>{"TrelvoManager", "TrelvoDataManager", "MmpManager", "ABTestingManager",
                                            "AdsManager", "AnalyticsManager", "RequestManager", "NoInternetManager",
                                            "PushNotificationManager", "SocialManager", "GdprManager", "SoundManager",
                                            "VibrationManager", "I18nResourcesManager", "I18nManager"}));
  EXPECT_EQ(hub->HookOrder(), -20);
  EXPECT_EQ(hub->dataManager()->HookOrder(), -15);
  EXPECT_EQ(hub->mmpManager()->HookOrder(), -14);
  EXPECT_EQ(hub->adsManager()->HookOrder(), -15);
  EXPECT_EQ(hub->analyticsManager()->HookOrder(), -10);
  EXPECT_EQ(hub->trelvoConfig, config);  // the shared configuration asset
  DefaultMmpBackend* backend = hub->mmpManager()->mmpBackend.Get();
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->transform()->parent(), hub->transform());
  EXPECT_FALSE(backend->gameObject()->activeSelf());
}

TEST_F(TrelvoManagerTest, PlaceholderServicesTakeTheirSlotsAndKeepNoState) {
  StartRun();
  Frames(1);
  hub->noInternetManager()->CheckInternet();
  hub->pushNotificationManager()->DeleteNotification("daily");
  EXPECT_EQ(hub->pushNotificationManager()->GetStatus(), "");
  EXPECT_FALSE(hub->socialManager()->IsInitialized());

  EXPECT_TRUE(hub->gdprManager()->GetAdsConsent());
  // Ads consent comes first, analytics second. Unequal values would expose a swap, and the -1
  // fallback separates a stored 0 from a key never written.
  hub->gdprManager()->SetConsent(false, true);
  EXPECT_EQ(Engine::Prefs::GetInt("GDPR_ADS1", -1), 0);
  EXPECT_EQ(Engine::Prefs::GetInt("GDPR_ANALYTICS1", -1), 1);
  EXPECT_FALSE(hub->dataManager()->GetGdprAds());
}

}  // namespace
