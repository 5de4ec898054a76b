/*
 * Plays whole simulated runs of the program and checks the session records that analytics posts
 * when the app is paused, quits or has gathered too much for one record. A run is started,
 * fixed-length frames are stepped, games and ads are reported, and then the JSON is read back. It
 * comes either from a loopback server, whose transfers need real time, or from a recording client
 * whose requests can be read straight after the pause. The recording client goes in after
 * StartRun, because the hub it is handed to exists only from then on. Frame times are chosen so
 * that play times and frame rates can be worked out by hand.
 */
#include "Analytics/AnalyticsManager.h"

#include <regex>
#include <set>

#include "Corvane/CorvaneTest.h"
#include "Net/RecordingHttpClient.h"

using namespace Trelvo::Corvane;
using Engine::Debug;
using Engine::LogLevel;
using EngineTesting::LocalHttpServer;
using ordered_json = nlohmann::ordered_json;

namespace {

// Order counts here: the list is compared as a vector with the names in document order, so a moved
// member fails the test just as a missing one does.
const std::vector<std::string> APP_MEMBERS{"device_key",
                                           "device_platform",
                                           "device_advertising_id",
                                           "device_model",
                                           "device_os_version",
                                           "device_memory_size",
                                           "device_processor_count",
                                           "device_processor_frequency",
                                           "device_processor_type",
                                           "game_key",
                                           "game_version",
                                           "game_ab_testing",
                                           "sdk_version",
                                           "session"};
// Names of the nested session object, also in document order. A record without games or ads still
// has to carry them all, with zeros and empty arrays.
const std::vector<std::string> SESSION_MEMBERS{"key",
                                               "is_first",
                                               "is_consent_flow_shown",
                                               "consent_flow_status",
                                               "nb_start",
                                               "nb_win",
                                               "nb_lose",
                                               "playtime",
                                               "time_load",
                                               "time_no_ads",
                                               "time_ads",
                                               "fps",
                                               "fps_no_ads",
                                               "fps_ads",
                                               "app_tracking_status",
                                               "push_notif_status",
                                               "attribution",
                                               "bundleID",
                                               "mmp",
                                               "mediation",
                                               "installerName",
                                               "subplatform",
                                               "events",
                                               "games",
                                               "inApps",
                                               "ads_interstitial",
                                               "ads_rewarded",
                                               "ads_banner",
                                               "ads_inapp"};

// Works only on ordered_json, which keeps the order of the text. The default nlohmann::json sorts
// its keys, and a change of order would go unnoticed.
std::vector<std::string> Members(const ordered_json& j) {
  std::vector<std::string> names;
  for (const auto& item : j.items()) names.push_back(item.key());
  return names;
}

// Accepts lower-case hex only, with the version digit 4 opening the third group and one of 8, 9, a
// or b opening the fourth. The pattern is static so that it is compiled once.
bool IsUuidV4(const std::string& s) {
  static const std::regex uuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  return std::regex_match(s, uuid);
}

class AnalyticsManagerTest : public CorvaneTesting::CorvaneTest {
 protected:
  // Borrowed from the hub, which is null before StartRun and after EndRun, so fetch it again in
  // each run instead of keeping it.
  AnalyticsManager* analytics() { return hub->analyticsManager().Get(); }
  // The requests go to a recording transport instead of the network.
  Engine::RecordingHttpClient* UseRecordingTransport() {
    // The plain pointer is taken before the move, since the request manager owns the client
    // afterwards. It may be used only while the manager still holds that client.
    auto fake = std::make_unique<Engine::RecordingHttpClient>();
    Engine::RecordingHttpClient* raw = fake.get();
    hub->requestManager()->SetHttpClient(std::move(fake));
    return raw;
  }
  // at() throws when there is no such request, so a missing post fails the test instead of reading
  // past the end.
  static ordered_json Posted(const Engine::RecordingHttpClient& http, size_t index = 0) {
    return ordered_json::parse(http.sent().at(index).request.body);
  }
};

TEST_F(AnalyticsManagerTest, AWinALossAndTheBackgroundPostOneRecordToTheServer) {
  LocalHttpServer server;
  // The configured address is a prefix that stops before the version digit: "/v" and
  // "6/analytics/session" join to the "/v6/analytics/session" expected below.
  config->URL_PROD = server.Url("/v");
  StartRun();
  // The start hook runs in this frame, so it adds nothing to the play time; counting begins with
  // the next one.
  Frames(1);
  hub->OnGameStarted(1);
  Frames(50);
  hub->OnGameFinished(true, 12.5f);
  hub->OnGameStarted(2);
  Frames(30);
  hub->OnGameFinished(false, 3.0f);
  for (int i = 0; i < 3; ++i) analytics()->InterstitialShow();
  // Copied as a string, because the session behind the reference is replaced once the app returns
  // to the foreground.
  std::string firstKey = analytics()->GetSession().key;

  engine->SetPaused(true);
  // The pause triggers the post, but the transfer runs in real time, hence the wait. The three
  // extra frames afterwards would bring a second post to light.
  ASSERT_TRUE(FramesUntil([&] { return server.RequestCount() == 1; }));
  Frames(3);
  ASSERT_EQ(server.RequestCount(), 1u);
  LocalHttpServer::Request post = server.Requests()[0];
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.target, "/v6/analytics/session");
  EXPECT_EQ(post.Header("Content-Type"), "application/json");

  ordered_json record = ordered_json::parse(post.body);
  EXPECT_EQ(Members(record), APP_MEMBERS);
  EXPECT_EQ(Members(record["session"]), SESSION_MEMBERS);
  EXPECT_EQ(record["device_key"], config->deviceKey());
  EXPECT_EQ(record["device_platform"], 2);
  EXPECT_EQ(record["game_key"], config->gameTrelvoId);
  EXPECT_EQ(record["game_version"], Engine::Application::version());
  EXPECT_EQ(record["sdk_version"], "2.6.0");
  EXPECT_GT(record["device_processor_count"].get<int>(), 0);
  EXPECT_GT(record["device_memory_size"].get<int>(), 0);

  const ordered_json& s = record["session"];
  EXPECT_EQ(s["key"], firstKey);
  EXPECT_TRUE(IsUuidV4(firstKey)) << firstKey;
  EXPECT_EQ(s["is_first"], true);
  EXPECT_EQ(s["is_consent_flow_shown"], false);
  EXPECT_EQ(s["consent_flow_status"], 0);
  // Finishing a game moves it out of nb_start and into nb_win or nb_lose, so two finished games
  // leave 0 here.
  EXPECT_EQ(s["nb_start"], 0);
  EXPECT_EQ(s["nb_win"], 1);
  EXPECT_EQ(s["nb_lose"], 1);
  EXPECT_EQ(s["playtime"], 800);  // 80 frames of 10 ms since the start hook
  // Compared as text, which also pins the member order and the number format: 3.0 keeps its
  // decimal. The 50 and 30 frames of 10 ms give 500 and 300.
  EXPECT_EQ(s["games"].dump(), R"([{"level":1,"score":12.5,"status":"WIN","playtime":500},)"
                               R"({"level":2,"score":3.0,"status":"LOSE","playtime":300}])");
  // Three calls are folded into one member holding the count, not three entries.
  EXPECT_EQ(s["events"].dump(), R"({"interstitial_show":3})");
  EXPECT_EQ(s["mmp"], "DESKTOPATTRIBUTION");
  EXPECT_EQ(s["mediation"], AnalyticsManager::MEDIATION);
  EXPECT_EQ(s["subplatform"], "Google");
  EXPECT_EQ(s["bundleID"], config->bundleIdentifier);
  // The ad SDK's initialised event has started the attribution service.
  EXPECT_EQ(s["attribution"]["is_init"], true);
  // The member is present with a null value; the name check above does not look inside this
  // object.
  EXPECT_TRUE(s["attribution"]["campaign_name"].is_null());
  EXPECT_EQ(s["inApps"], ordered_json::array());
  EXPECT_EQ(s["ads_interstitial"], ordered_json::array());
  EXPECT_EQ(s["ads_inapp"], ordered_json::array());

  // Back in the foreground: a new session with its own key and nothing in it.
  engine->SetPaused(false);
  Frames(1);
  // Read only after the resume and one frame, when the new session is in place.
  const SessionData& next = analytics()->GetSession();
  EXPECT_NE(next.key, firstKey);
  EXPECT_TRUE(IsUuidV4(next.key));
  EXPECT_TRUE(next.games.empty());
  EXPECT_TRUE(next.events.empty());
  EXPECT_EQ(next.nb_win + next.nb_lose + next.nb_start, 0);
}

TEST_F(AnalyticsManagerTest, QuitPostsTheSessionAndShutdownWaitsForIt) {
  LocalHttpServer server;
  config->URL_PROD = server.Url("/v");
  StartRun();
  Frames(5);
  // No frame is stepped after the quit, so the request has to complete while EndRun destroys the
  // engine. The server is looked at only after that.
  engine->Quit();
  EndRun();  // the transfer finishes while the layer shuts down
  ASSERT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(server.Requests()[0].target, "/v6/analytics/session");
  EXPECT_EQ(ordered_json::parse(server.Requests()[0].body)["session"]["nb_start"], 0);
}

// The games API is down for one run and up for the next two: the first
// run's session arrives at the second start, once, before the runs' own.
TEST_F(AnalyticsManagerTest, ASessionTheServerDidNotTakeIsSentOnceAtTheNextStart) {
  // The fixture points the games API at a closed port and this run leaves it there, so the post
  // made at the quit fails.
  StartRun();
  Frames(5);
  // Taken before EndRun, which clears the hub and with it the way to the session.
  const std::string first = analytics()->GetSession().key;
  engine->Quit();
  EndRun();
  const std::string failed =
      "[Corvane] Analytics session " + first + " was not sent; it is kept and sent at the next start";
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Warning, failed));

  LocalHttpServer server;
  config->URL_PROD = server.Url("/v");
  // The expected order of arrival starts with the failed session, followed by the key of each
  // later run.
  std::vector<std::string> own{first};
  // One run would show only that the kept session is delivered. The second shows that it was
  // forgotten after delivery, as otherwise its key would arrive again and make four requests
  // instead of three.
  for (int run = 0; run < 2; ++run) {
    StartRun();
    Frames(5);
    own.push_back(analytics()->GetSession().key);
    engine->Quit();
    EndRun();
  }
  std::vector<std::string> arrived;
  for (const auto& r : server.Requests()) {
    EXPECT_EQ(r.target, "/v6/analytics/session");
    arrived.push_back(ordered_json::parse(r.body)["session"]["key"]);
  }
  // Comparing whole vectors checks order, completeness and the absence of duplicates at once.
  EXPECT_EQ(arrived, own);
  size_t warnings = 0;
  // The captured log is not cleared between the runs, so the sum covers all three. Each match adds
  // 1, as a bool converts to 0 or 1.
  for (const auto& e : Debug::Captured()) warnings += e.level == LogLevel::Warning && e.message == failed;
  EXPECT_EQ(warnings, 1u) << "the failure is logged once";
}

// A session of hours in the foreground outgrows what the data folder keeps:
// a failed post then says it is lost, not that it is kept.
TEST_F(AnalyticsManagerTest, ASessionTooBigToKeepIsNotReportedAsKept) {
  StartRun();
  Frames(5);
  // A mutable reference into the live session; the key is copied because the message is checked
  // after the run has ended.
  SessionData& s = analytics()->GetSession();
  const std::string key = s.key;
  AdData banner;
  banner.ad_unit_id = std::string(300, 'u');
  // Fills the list directly instead of going through AddBannerRevenue, which the next test uses to
  // get a record posted in parts. The unit ids alone take 4000 * 300 = 1200000 bytes, more than
  // the 1048576 the outbox keeps.
  s.ads_banner.assign(4000, banner);
  engine->Quit();
  EndRun();
  // Both messages are checked, since logging the loss and also promising a later delivery would be
  // wrong too.
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Warning, "[Corvane] Analytics session " + key + " was not sent; it is lost"));
  EXPECT_FALSE(Debug::HasLogged(LogLevel::Warning, "[Corvane] Analytics session " + key +
                                                       " was not sent; it is kept and sent at the next start"));
}

// Paid impressions pile up for as long as the app stays in the foreground: the
// record is posted in parts that each fit what the outbox keeps, and every
// impression, game, counter and millisecond is in exactly one of them.
TEST_F(AnalyticsManagerTest, ALongSessionIsPostedInPartsThatLoseNothing) {
  StartRun();
  Engine::RecordingHttpClient* http = UseRecordingTransport();
  Frames(1);
  const std::string firstKey = analytics()->GetSession().key;
  analytics()->OnGameStarted(1);
  Frames(10);
  analytics()->OnGameFinished(true, 2.0f);
  // Left open on purpose: it must travel through the first two posts and be reported only by the
  // part in which it finishes.
  analytics()->OnGameStarted(2);  // still running when the parts are posted
  analytics()->BannerShow();
  int banners = 0;
  // Adds numbered impressions until the given number of requests has gone out. The cap of 100000
  // ends the loop if no part is ever posted, and the assertion after the call then fails.
  auto addBanners = [&](size_t posts) {
    while (http->sent().size() < posts && banners < 100000) {
      AdData ad;
      ad.ad_unit_id = std::string(300, 'u');
      // The running number makes each impression recognisable, so a lost, repeated or reordered
      // one can be told from the bodies.
      ad.creative_id = std::to_string(banners++);
      analytics()->AddBannerRevenue(ad);
      // Lets time pass while the record fills, so play time has to be divided among the parts as
      // well.
      if (banners % 500 == 0) Frames(1);
    }
  };
  addBanners(2);
  ASSERT_EQ(http->sent().size(), 2u);
  // Reported after the second post, so this impression and the end of game 2 belong to the third
  // part.
  analytics()->AddRewardedRevenue(AdData{});
  Frames(5);
  analytics()->OnGameFinished(false, 1.0f);
  Frames(3);
  // The counter never restarts, so the division gives exactly the frames stepped by the lambda:
  // 6200 banners, for example, would make 12 frames and 1 + 10 + 12 + 5 + 3 = 31 in all.
  const int frames = 1 + 10 + banners / 500 + 5 + 3;
  // The pause posts whatever is left as the third and last part.
  engine->SetPaused(true);
  ASSERT_EQ(http->sent().size(), 3u);

  std::vector<std::string> keys;
  std::vector<std::string> creatives;
  int nbStart = 0, nbWin = 0, nbLose = 0, playtime = 0, bannerShows = 0, rewarded = 0;
  std::vector<std::string> games;
  for (size_t i = 0; i < http->sent().size(); ++i) {
    SCOPED_TRACE(i);
    const std::string& body = http->sent()[i].request.body;
    EXPECT_LE(body.size(), AnalyticsManager::MAX_RECORD_BYTES);
    // Only the first two parts were sent for being full; the last one ends with the pause and may
    // be any size within the limit.
    if (i < 2) {
      EXPECT_GT(body.size(), AnalyticsManager::MAX_RECORD_BYTES - 4096) << "a part goes when it is full";
    }
    ordered_json record = ordered_json::parse(body);
    EXPECT_EQ(Members(record), APP_MEMBERS);
    EXPECT_EQ(record["device_key"], config->deviceKey());
    const ordered_json& s = record["session"];
    EXPECT_EQ(Members(s), SESSION_MEMBERS);
    EXPECT_TRUE(IsUuidV4(s["key"])) << s["key"];
    keys.push_back(s["key"]);
    // Collected in posting order, so the joined list must count up from 0 without a gap.
    for (const auto& ad : s["ads_banner"]) creatives.push_back(ad["creative_id"]);
    for (const auto& g : s["games"])
      games.push_back(fmt::format("{} {}", g["level"].get<int>(), g["status"].get<std::string>()));
    nbStart += s["nb_start"].get<int>();
    nbWin += s["nb_win"].get<int>();
    nbLose += s["nb_lose"].get<int>();
    playtime += s["playtime"].get<int>();
    // A part in which no banner was shown has no such member, so its absence counts as 0.
    bannerShows += s["events"].value("banner_show", 0);
    rewarded += static_cast<int>(s["ads_rewarded"].size());
  }
  // The first part keeps the key the session began with, and the later ones get keys of their own.
  EXPECT_EQ(keys[0], firstKey);
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 3u) << "each part is a session of its own";
  // Stops the test on a wrong count, so the loop below cannot index past the end.
  ASSERT_EQ(creatives.size(), static_cast<size_t>(banners));
  for (int i = 0; i < banners; ++i) ASSERT_EQ(creatives[static_cast<size_t>(i)], std::to_string(i));
  EXPECT_EQ(games, (std::vector<std::string>{"1 WIN", "2 LOSE"}));
  EXPECT_EQ(ordered_json::parse(http->sent()[2].request.body)["session"]["games"][0]["level"], 2)
      << "the running game moves on to the part it ends in";
  // Game 2 was running during two posts, yet no part may report it as started, or it would be
  // counted both as started and as lost.
  EXPECT_EQ(nbStart, 0);
  EXPECT_EQ(nbWin, 1);
  EXPECT_EQ(nbLose, 1);
  // With the 31 frames of the example above, the three play times would add up to 300 ms.
  EXPECT_EQ(playtime, (frames - 1) * 10);  // from the start hook, in the first frame
  EXPECT_EQ(bannerShows, 1);
  EXPECT_EQ(rewarded, 1);
  EXPECT_TRUE(
      Debug::HasLoggedContaining(LogLevel::Info, fmt::format("[Corvane] Analytics session {} reached", firstKey)));
}

TEST_F(AnalyticsManagerTest, ASecondGameBeforeTheFirstEndsLeavesTheFirstStarted) {
  StartRun();
  Frames(1);
  analytics()->OnGameStarted(4);
  Frames(20);
  analytics()->OnGameStarted(5);
  // A reference to the live session, so the checks further down see what later calls change.
  const SessionData& s = analytics()->GetSession();
  ASSERT_EQ(s.games.size(), 2u);
  EXPECT_EQ(s.games[0]->status, "START");
  // The 20 frames before the second start give 200 ms; the 10 frames after it go to the second
  // game, which ends with 100.
  EXPECT_EQ(s.games[0]->playtime, 200);
  EXPECT_EQ(s.nb_start, 2);
  Frames(10);
  analytics()->OnGameFinished(true, 1.0f);
  // Only the game that finished leaves the count; the abandoned one stays in it as started.
  EXPECT_EQ(s.nb_start, 1);
  EXPECT_EQ(s.games[1]->status, "WIN");
  EXPECT_EQ(s.games[1]->playtime, 100);
  analytics()->OnGameFinished(false, 1.0f);  // nothing open any more
  EXPECT_EQ(s.nb_lose, 0);
}

TEST_F(AnalyticsManagerTest, CustomEventsInsideTheBoundsOnly) {
  StartRun();
  Frames(1);
  struct Case {
    int key;
    int amount;
    bool counted;
  };
  // The rows sit on both sides of the limits: 0 and 63 are counted, -1 and 64 are refused.
  for (Case c : {Case{0, 1, true}, Case{5, 2, true}, Case{63, 1, true}, Case{64, 1, false}, Case{-1, 1, false}}) {
    SCOPED_TRACE(c.key);
    // Cleared for each row, so the error of one case cannot answer for the next.
    Debug::ClearCaptured();
    analytics()->AddCustomEvent(c.key, c.amount);
    EXPECT_EQ(analytics()->GetSession().EventCount("custom_event_" + std::to_string(c.key)), c.counted ? c.amount : 0);
    EXPECT_EQ(Debug::HasLogged(LogLevel::Error,
                               "[Analytics Manager] The custom event ID  you are trying to send is out of bounds"),
              !c.counted);
  }
  // The amount is added to the 2 already counted for this key, which gives 4.
  analytics()->AddCustomEvent(5, 2);
  EXPECT_EQ(analytics()->GetSession().EventCount("custom_event_5"), 4);
  analytics()->RewardedShow();
  analytics()->BannerClick();
  EXPECT_EQ(analytics()->GetSession().EventCount("rewarded_show"), 1);
  EXPECT_EQ(analytics()->GetSession().EventCount("banner_click"), 1);
}

TEST_F(AnalyticsManagerTest, FrameRatesRoundHalvesToEven) {
  struct Case {
    int64_t frames;
    int64_t micros;
    int fps;
  };
  // 5 frames in 2 s are 2.5 and round to 2, while 7 in 2 s are 3.5 and round to 4. A span of 0
  // microseconds yields 0 instead of a division by zero.
  for (Case c : {Case{600, 10'000'000, 60}, Case{0, 10'000'000, 0}, Case{600, 0, 0}, Case{5, 2'000'000, 2},
                 Case{7, 2'000'000, 4}, Case{59, 1'000'000, 59}})
    EXPECT_EQ(AnalyticsManager::FrameRate(c.frames, c.micros), c.fps) << c.frames << " / " << c.micros;
  // Whole seconds follow the same rule: 2.5 becomes 2 and 3.5 becomes 4.
  EXPECT_EQ(AnalyticsManager::RoundSeconds(2'500'000), 2);
  EXPECT_EQ(AnalyticsManager::RoundSeconds(3'500'000), 4);
}

TEST_F(AnalyticsManagerTest, SixHundredFramesOverTenSecondsAreSixtyFramesASecond) {
  StartRun();
  Engine::RecordingHttpClient* http = UseRecordingTransport();
  // The first TIME_LOAD_NB frames are booked as load time and stay out of the rates. Counted in,
  // these slow frames would pull the result down to about 58.
  Frames(AnalyticsManager::TIME_LOAD_NB, 0.05);  // load time: 0.5 s
  Frames(600, 1.0 / 60.0);
  engine->SetPaused(true);
  ASSERT_EQ(http->sent().size(), 1u);
  ordered_json s = Posted(*http)["session"];
  // No ad was shown, so the overall rate and the rate without ads agree and the ad figures stay 0.
  EXPECT_EQ(s["fps"], 60);
  EXPECT_EQ(s["fps_no_ads"], 60);
  EXPECT_EQ(s["fps_ads"], 0);
  EXPECT_EQ(s["time_no_ads"], 10);
  EXPECT_EQ(s["time_ads"], 0);
  EXPECT_EQ(s["time_load"], 0);  // 0.5 rounds to the even 0
}

TEST_F(AnalyticsManagerTest, TheFrameSpanningTheBackgroundIsNotCounted) {
  StartRun();
  Engine::RecordingHttpClient* http = UseRecordingTransport();
  Frames(AnalyticsManager::TIME_LOAD_NB + 100);  // 100 frames at 100 a second
  engine->SetPaused(true);
  engine->SetPaused(false);
  // Were this frame counted, the rate would be 201 frames over 32 s, about 6 a second.
  Frames(1, 30.0);  // the whole stay in the background, in one frame
  Frames(100);
  engine->SetPaused(true);
  ASSERT_EQ(http->sent().size(), 2u);
  // The frame counters carry on across the pause: 100 frames before it and 100 after it make 200
  // frames in 2 s, although this is the second session.
  EXPECT_EQ(Posted(*http, 1)["session"]["fps_no_ads"], 100);
  EXPECT_EQ(Posted(*http, 1)["session"]["time_no_ads"], 2);
}

TEST_F(AnalyticsManagerTest, TheSessionAddressFollowsDevMode) {
  for (bool dev : {false, true}) {
    SCOPED_TRACE(dev);
    // Each mode gets a fresh installation. The first pass undoes the SetUp the framework has
    // already done, and DEV_MODE is set only afterwards because SetUp puts it back to false.
    TearDown();
    SetUp();
    RequestManager::DEV_MODE = dev;
    StartRun();
    Engine::RecordingHttpClient* http = UseRecordingTransport();
    Frames(1);
    engine->SetPaused(true);
    ASSERT_EQ(http->sent().size(), 1u);
    // Both addresses end in "/v", so the appended text begins with the version digit.
    EXPECT_EQ(http->sent()[0].request.url, (dev ? config->URL_DEV : config->URL_PROD) + "6/analytics/session");
    EXPECT_EQ(http->sent()[0].request.method, Engine::HttpMethod::Post);
  }
}

}  // namespace
