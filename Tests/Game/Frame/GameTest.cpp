/*
 * Drives the whole game flow through its root: menus, stage, hub reports, stored counters and the
 * gold payout. The tests store any counters they need first, then call StartGame and let a frame
 * pass, in which the Home state is entered. From there they press menu buttons or call Win and
 * Lose, and read the result from the menus, the state machine and the wallet. What the hub
 * reported is read back from a trace file that is open for the length of each test.
 */
#include "Frame/Game.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "Analytics/AnalyticsManager.h"
#include "App/Trace.h"
#include "Data/TrelvoDataManager.h"
#include "Game/GameTest.h"
#include "Mmp/MmpManager.h"
#include "Time/Time.h"
#include "Tween/Tweens.h"

namespace {

using InkDojo::CurrencyType;
using States = InkDojo::GameStateMachine::States;
using nlohmann::json;

// Adds a trace file to the shared game fixture. It opens before a test can start the game, so the
// first frame's reports are in it too, and it closes before the base teardown.
class GameRootTest : public GameTesting::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    tracePath = dataDir + "/trace.jsonl";
    Engine::Trace::Open(tracePath);
  }
  void TearDown() override {
    Engine::Trace::Close();
    GameTest::TearDown();
  }

  // The hub's game reports so far, without the stamps.
  std::vector<json> HubReports() const {
    // The file is read from its start on each call, so the result is the full history and not just
    // what is new. The stamps and the kind are erased so that a report can be compared as a whole
    // object.
    std::vector<json> out;
    std::ifstream in(tracePath);
    std::string line;
    while (std::getline(in, line)) {
      json j = json::parse(line);
      if (j["kind"] != "hub" || j["report"] == "launch") continue;
      j.erase("frame");
      j.erase("time");
      j.erase("kind");
      out.push_back(j);
    }
    return out;
  }
  // Goes through the button's listener, so the menu's own wiring is tested along with the state
  // change.
  void Play() { home->bPlay->onClick.Invoke(); }

  std::string tracePath;
};

TEST_F(GameRootTest, StartHidesEveryMenuThenEntersHomeUnseenByStartHookSubscribers) {
  StartGame();
  int playerResets = 0;
  // Connected between StartGame and the first frame, so it is in place when Home is entered.
  // Taking damage is the signal watched because restoring the health on a reset raises it as well.
  Engine::Connection restored = player->damageable->onTakeDamage.Connect([&] { ++playerResets; });
  Frames(1);
  EXPECT_EQ(State(), States::Home);
  EXPECT_TRUE(home->gameObject()->activeSelf());
  EXPECT_FALSE(menuGame->gameObject()->activeSelf());
  EXPECT_FALSE(win->gameObject()->activeSelf());
  EXPECT_FALSE(lose->gameObject()->activeSelf());
  EXPECT_EQ(MapName(), "Map0");
  EXPECT_EQ(home->tLevel->text, "STAGE 1");
  EXPECT_EQ(playerResets, 1) << "the player is reset, which restores its health";
  EXPECT_EQ(game->map->currentWave, -1) << "the fight loop subscribes after the first Home entry";
  Frames(30);
  EXPECT_EQ(cam->transform()->position(), cam->cameraPositionOnDojo);
}

TEST_F(GameRootTest, SetStateToTheCurrentStateRunsAgainOnlyWhenAskedTo) {
  StartGame();
  Frames(1);
  std::vector<States> seen;
  Engine::Connection seeing = machine->onStateChanged.Connect([&](States s) { seen.push_back(s); });
  Engine::Ref<InkDojo::Map> firstMap = game->map;

  // The second argument forces the state to run again though it is already current. Home then
  // builds a new stage, and firstMap, a reference that turns false when its object is destroyed,
  // shows that the old one went.
  machine->SetState(States::Home, true);
  Frames(1);
  EXPECT_THAT(seen, testing::ElementsAre(States::Home));
  EXPECT_TRUE(home->gameObject()->activeSelf());
  EXPECT_FALSE(firstMap) << "the stage was replaced";
  EXPECT_EQ(MapName(), "Map0");

  Play();
  // Without the force flag a request for the current state does nothing: no second Playing in the
  // list and no second gameStarted report.
  machine->SetState(States::Playing, false);
  EXPECT_THAT(seen, testing::ElementsAre(States::Home, States::Playing));
  EXPECT_EQ(HubReports().size(), 1u) << "the repeated request reported nothing";
}

TEST_F(GameRootTest, OnStateChangedComesAfterTheNewStatesEnter) {
  StartGame();
  Frames(1);
  bool menuShown = false, startReported = false;
  // The two flags are taken inside the handler. Read after Play() returns they would be true
  // either way and would say nothing about the order.
  Engine::Connection seeing = machine->onStateChanged.Connect([&](States s) {
    if (s != States::Playing) return;
    menuShown = menuGame->gameObject()->activeSelf();
    startReported = hub->HasGameStarted();
  });
  Play();
  EXPECT_TRUE(menuShown);
  EXPECT_TRUE(startReported);
  EXPECT_FALSE(home->gameObject()->activeSelf());
  EXPECT_EQ(menuGame->tLevel->text, "STAGE 1");
  EXPECT_EQ(game->map->currentWave, 0) << "the fight loop spawned the first wave";
  Frames(30);
  EXPECT_EQ(cam->transform()->position(), cam->cameraPositionOnFight) << "play moves the camera to the fight view";
}

TEST_F(GameRootTest, WinningStageFiveReportsAdvancesBothCountersAndPlacesTheNextTemplate) {
  // The stage number counts from 1 and the template index from 0, so stage 5 goes with Map4. The
  // win moves them to 6 and 5, which gives "STAGE 6" on Map5.
  Trelvo::Corvane::ADataManager::SetInt("LEVEL", 5);
  Trelvo::Corvane::ADataManager::SetInt("MAPLEVEL", 4);
  StartGame();
  Frames(1);
  EXPECT_EQ(MapName(), "Map4");
  Play();
  game->map->goldGainResults = 12;
  Frames(1);
  game->Win();
  EXPECT_EQ(State(), States::Win);
  EXPECT_THAT(HubReports(),
              testing::ElementsAre(json{{"report", "gameStarted"}, {"level", 5}},
                                   json{{"report", "gameFinished"}, {"levelComplete", true}, {"score", 0.0}}));
  EXPECT_EQ(StoredInt("LEVEL1"), -999) << "stored through the data store's key rule only";
  EXPECT_EQ(Trelvo::Corvane::ADataManager::GetInt("LEVEL"), 6);
  EXPECT_EQ(Trelvo::Corvane::ADataManager::GetInt("MAPLEVEL"), 5);
  EXPECT_EQ(win->tResults->text, "<color=#FFFF00>12</color> GOLD EARNED!\n<color=#FFFF00>STAGE 6</color> UNLOCKED!");
  // The win drops the remembered template. While it is kept, the chooser returns the same one
  // again, as the losing test relies on.
  EXPECT_FALSE(resources->mapLast);

  game->Lose();
  EXPECT_EQ(State(), States::Win) << "a late loss is ignored";
  Frames(1);
  win->bNext->onClick.Invoke();
  Frames(1);
  EXPECT_EQ(State(), States::Home);
  EXPECT_EQ(MapName(), "Map5");
  EXPECT_EQ(home->tLevel->text, "STAGE 6");
}

TEST_F(GameRootTest, LosingAdvancesNothingAndTheSameTemplateComesBack) {
  Trelvo::Corvane::ADataManager::SetInt("LEVEL", 2);
  Trelvo::Corvane::ADataManager::SetInt("MAPLEVEL", 1);
  StartGame();
  Frames(1);
  // Taken before the game starts, to show after the retry that the loss left the remembered
  // template in place.
  auto chosen = resources->mapLast;
  Play();
  game->Lose();
  EXPECT_EQ(State(), States::Lose);
  EXPECT_TRUE(lose->gameObject()->activeSelf());
  EXPECT_EQ(HubReports().back(), (json{{"report", "gameFinished"}, {"levelComplete", false}, {"score", 0.0}}));
  game->Win();
  EXPECT_EQ(State(), States::Lose) << "a late win is ignored";
  Frames(1);

  lose->bRetry->onClick.Invoke();
  Frames(1);
  EXPECT_EQ(State(), States::Home);
  EXPECT_EQ(data->GetLevel(), 2);
  EXPECT_EQ(resources->level(), 1);
  EXPECT_EQ(resources->mapLast, chosen);
  EXPECT_EQ(MapName(), "Map1");
}

// Leaving a game for Home ends it without a result: the next Play is a game
// of its own, counted and recorded, and its win reports its own level.
TEST_F(GameRootTest, BackThenPlayCountsASecondGameWhoseWinReportsItsOwnLevel) {
  // The level is 5 for the first game and 7 for the second, so each report and session entry shows
  // which game it belongs to.
  Trelvo::Corvane::ADataManager::SetInt("LEVEL", 5);
  StartGame();
  Frames(1);
  // Initialised before the first Play, so both games run with attribution on. Only the win at
  // level 7 may leave an event; the abandoned game must not.
  hub->mmpManager()->Init();
  Play();
  Frames(1);
  menuGame->bBack->onClick.Invoke();
  EXPECT_EQ(State(), States::Home);
  EXPECT_FALSE(menuGame->gameObject()->activeSelf());
  EXPECT_FALSE(hub->HasGameStarted());

  // Changed at Home, between the two games; the first game's entry must still say 5 afterwards.
  data->SetLevel(7);
  Frames(1);
  Play();
  EXPECT_EQ(hub->dataManager()->GetPlayerGameCount(), 2);
  EXPECT_EQ(hub->currentLevel(), 7);
  // A reference into the live session, so the checks after Win() see the updated status without
  // fetching it again.
  const Trelvo::Corvane::SessionData& session = *hub->analyticsManager()->appData().session;
  ASSERT_EQ(session.games.size(), 2u);
  EXPECT_EQ(session.games[0]->level, 5);
  EXPECT_EQ(session.games[0]->status, "START") << "left without a result";
  EXPECT_EQ(session.games[0]->playtime, 10);
  EXPECT_EQ(session.games[1]->level, 7);
  Frames(1);
  game->Win();
  EXPECT_EQ(session.games[1]->status, "WIN");
  EXPECT_EQ(session.nb_win, 1);
  EXPECT_EQ(RecordedAttributionEvents(), std::vector<std::string>{"7_level_reached"});
}

// Coins fly 0.5 s each, starting 0.05 s apart; the whole payout is credited
// once, when the first coin lands, and every landing pulses the icon.
TEST_F(GameRootTest, GoldDropFeedbackTimesTheCoinsAndCreditsOnce) {
  StartGame();
  Frames(1);
  Play();
  Engine::Transform* icon = menuGame->iGold->transform();
  icon->SetPosition({900, 2200, 0});
  int notifications = 0;
  Engine::Connection counting =
      InkDojo::CurrencyManager::onCurrencyValueChange().Connect([&](CurrencyType) { ++notifications; });

  const double called = Engine::Time::time();
  // Five coins carry 8 gold in all. Coin 4 starts 0.2 s after the call and lands at 0.7 s, while
  // the money arrives with the first landing, half a second after that coin appears.
  game->GoldDropFeedback({0, 0, 0}, icon, 5, 8);
  // These references turn false when a coin is destroyed, which is how a landing is noticed below.
  std::vector<Engine::Ref<Engine::GameObject>> flying;
  std::vector<double> spawned, landed, credited;
  int pulses = 0;
  float lastScale = 1;
  for (int f = 0; f < 150; ++f) {
    Frames(1);
    const double now = Engine::Time::time();
    // Coins are found by polling the parent's children once per frame, so a start or landing time
    // is that of the frame in which it is first seen.
    for (const auto& c : coins->gameObject()->Children())
      if (std::find(flying.begin(), flying.end(), Engine::Ref<Engine::GameObject>(c.get())) == flying.end()) {
        flying.emplace_back(c.get());
        spawned.push_back(now);
        EXPECT_EQ(c->transform()->position().z, 0) << "placed at the screen point of the drop";
      }
    // Keeps landed in step with flying, index for index. A value of -1 marks a coin still in the
    // air, so its landing time is written once.
    landed.resize(flying.size(), -1);
    for (size_t i = 0; i < flying.size(); ++i)
      if (!flying[i] && landed[i] < 0) landed[i] = now;
    // Only the first sight of money is kept, so this list gives the time. That the payout came
    // once is shown by the total of 8 and the single notification.
    if (wallet->GetCurrency(CurrencyType::Gold) > 0 && credited.empty()) credited.push_back(now);
    const float scale = icon->localScale().x;
    // Counts a pulse where the scale leaves exactly 1. Two landings count as two pulses only if
    // the icon is back at 1 between them.
    if (lastScale == 1 && scale > 1) ++pulses;
    lastScale = scale;
  }
  ASSERT_EQ(spawned.size(), 5u);
  // The first coin cannot start inside the call: it starts in the next
  // frame; the others start at their exact offsets.
  EXPECT_NEAR(spawned[0] - called, STEP, 1e-6);
  for (int i = 1; i < 5; ++i) EXPECT_NEAR(spawned[i] - called, 0.05 * i, 1e-6) << "coin " << i;
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(landed[i] - spawned[i], 0.5, 1e-6) << "coin " << i;
  ASSERT_EQ(credited.size(), 1u);
  EXPECT_NEAR(credited[0] - spawned[0], 0.5, 1e-6) << "credited when the first coin lands";
  EXPECT_EQ(wallet->GetCurrency(CurrencyType::Gold), 8);
  EXPECT_EQ(game->map->goldGainResults, 8);
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(pulses, 5);
  EXPECT_EQ(icon->localScale(), (Engine::Vector3{1, 1, 1})) << "the last pulse went out and back";
}

TEST_F(GameRootTest, GoldDropFeedbackWithNoCoinsCreditsNothing) {
  StartGame();
  Frames(1);
  // The payout hangs on the first coin's landing, so with a count of 0 the 8 gold is never
  // credited.
  game->GoldDropFeedback({0, 0, 0}, menuGame->iGold->transform(), 0, 8);
  Frames(100);
  EXPECT_EQ(wallet->GetCurrency(CurrencyType::Gold), 0);
  EXPECT_TRUE(coins->gameObject()->Children().empty());
}

// A follower keeps its subscription as a member, as the fight's enemies and
// health bars will, and so drops it by being destroyed.
class Follower : public InkDojo::TrelvoBehaviour {
 public:
  Engine::Connection subscription;
};

// Five handlers are connected and the first one removes the next three in three ways: by
// disconnecting, by destroying the object that holds the connection, and by destroying the
// listener's owner. The event must skip them within the same call and still reach the last.
TEST_F(GameRootTest, AHandlerRemovedOrDestroyedByAnEarlierOneOfTheSameCallIsNotCalled) {
  StartGame();
  Frames(1);
  // Shared and captured by value, so each handler holds the list for as long as it lives.
  auto calls = std::make_shared<std::vector<std::string>>();
  Engine::Connection removed;
  Engine::Ref<Follower> follower = Engine::GameObject::Create("Follower")->AddComponent<Follower>();
  Engine::Ref<InkDojo::TrelvoBehaviour> owner =
      Engine::GameObject::Create("Owner")->AddComponent<InkDojo::TrelvoBehaviour>();
  Engine::Connection first = machine->onStateChanged.Connect([&, calls](States) {
    calls->push_back("first");
    removed.Disconnect();
    // The checks matter on the second state change, when both objects are already gone and the
    // references are false.
    if (follower) Engine::Object::DestroyImmediate(follower->gameObject());
    if (owner) Engine::Object::DestroyImmediate(owner->gameObject());
  });
  removed = machine->onStateChanged.Connect([calls](States) { calls->push_back("removed"); });
  follower->subscription = machine->onStateChanged.Connect([calls](States) { calls->push_back("destroyed"); });
  // Tied to the owner component; no connection is kept here, so destroying the owner is what ends
  // it.
  machine->onStateChanged.AddListener(owner.Get(), [calls](States) { calls->push_back("owner destroyed"); });
  Engine::Connection last = machine->onStateChanged.Connect([calls](States) { calls->push_back("last"); });

  Play();
  EXPECT_EQ(*calls, (std::vector<std::string>{"first", "last"}));
  Frames(1);
  menuGame->bBack->onClick.Invoke();
  // Going back to Home raises the event a second time, and only the first and last handlers add to
  // the list.
  EXPECT_EQ(*calls, (std::vector<std::string>{"first", "last", "first", "last"}));
}

}  // namespace
