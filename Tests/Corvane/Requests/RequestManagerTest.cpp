/*
 * Covers how request addresses are built and how GET and POST requests run from sending to
 * callback. Tests that need real transport talk to a LocalHttpServer and pump frames with
 * FramesUntil, because answers are handed over by the frame loop; the ordering and logging tests
 * install a RecordingHttpClient, and the ordering test finishes its requests by hand. A successful
 * request calls back with the body and a failed one with nullopt. Log lines are checked too, so
 * the fixture turns the request category on before any run starts.
 */
#include "Requests/RequestManager.h"

#include <gmock/gmock.h>

#include "ABTesting/ABTestingManager.h"
#include "Corvane/CorvaneTest.h"
#include "Data/TrelvoDataManager.h"
#include "Net/RecordingHttpClient.h"

using namespace Trelvo::Corvane;
using Engine::Debug;
using Engine::LogLevel;
using EngineTesting::LocalHttpServer;

namespace {

class RequestManagerTest : public CorvaneTesting::CorvaneTest {
 protected:
  void SetUp() override {
    CorvaneTest::SetUp();
    config->activeLogs = TrelvoLogCategories::CorvaneRequests;
    // The space, the ampersand and the hash would each break a query string if left raw; they must
    // come out as %20, %26 and %23.
    config->gameTrelvoId = "ink dojo&co#1";
    config->ABSamples = {"A"};
  }
  RequestManager* requests() { return hub->requestManager().Get(); }
  // Answers recorded by a callback; nullopt entries are failures.
  struct Answers {
    std::vector<std::optional<std::string>> got;
    // The callback keeps a pointer to this object, so an Answers must outlive every request it was
    // handed to.
    RequestManager::OnComplete Add() {
      return [this](const std::optional<std::string>& a) { got.push_back(a); };
    }
  };
};

TEST_F(RequestManagerTest, AddressesAndQueryValuesArePercentEncoded) {
  StartRun();
  Frames(1);
  hub->dataManager()->SetAdvertisingId("ad id/7");
  hub->abTestingManager()->SetSample(std::string("1-A"));
  std::string base = config->URL_PROD;
  EXPECT_EQ(requests()->GetUrlEmpty("analytics/session"), base + "6/analytics/session");
  // The second argument is appended as it stands, with its own leading ampersand; only the
  // built-in values are escaped. The first parameter also carries an ampersand, hence the "?&" in
  // the expected address.
  EXPECT_EQ(requests()->GetUrl("games", "&page=2"),
            base + "6/games?&game_key=ink%20dojo%26co%231&game_version=" + Engine::Application::version() +
                "&game_ab_testing=1-A&device_platform=2&device_key=" + config->deviceKey() +
                "&device_advertising_id=ad%20id%2F7&page=2");
  // Letters, hyphen, underscore, dot and tilde pass unchanged, while the accented letter is
  // escaped byte by byte: its two UTF-8 bytes C3 and A9 become %C3%A9.
  EXPECT_EQ(RequestManager::EscapeQueryValue("a-b_c.d~e\xC3\xA9"), "a-b_c.d~e%C3%A9");

  RequestManager::DEV_MODE = true;
  EXPECT_EQ(RequestManager::GetUrlEmptyStatic("analytics/session"), config->URL_DEV + "6/analytics/session");
  // Passing true selects the production address even while DEV_MODE is on.
  EXPECT_EQ(RequestManager::GetUrlEmptyStatic("analytics/session", true), base + "6/analytics/session");
}

TEST_F(RequestManagerTest, GetAndPostReachTheServerAndCallBackWithTheBody) {
  // This body is 11 bytes long, the size the log lines below must report.
  LocalHttpServer server(LocalHttpServer::Mode::Answer, 200, R"({"ok":true})");
  StartRun();
  Frames(1);
  Answers answers;
  const std::string key = config->deviceKey();
  requests()->SendGet(server.Url("/v6/ping?device_key=" + key), answers.Add());
  requests()->SendPost(server.Url("/v6/post"), R"({"device_key":")" + key + R"("})", answers.Add());
  ASSERT_TRUE(FramesUntil([&] { return answers.got.size() == 2; }));
  // The log names addresses, statuses and sizes, never the identifiers.
  std::vector<std::string> lines;
  for (const auto& e : Debug::Captured())
    if (e.message.starts_with("[Corvane - Request]")) lines.push_back(e.message);
  std::string body = R"({"device_key":")" + key + R"("})";
  // The two requests run side by side, so their lines may come in either order. The query is cut
  // to "?..." and the POST body is logged only by its size, because both carry the device key.
  EXPECT_THAT(lines, testing::UnorderedElementsAre(
                         "[Corvane - Request][GET] " + server.Url("/v6/ping?..."),
                         fmt::format("[Corvane - Request][POST] {} ({} bytes)", server.Url("/v6/post"), body.size()),
                         "[Corvane - Request][GET] " + server.Url("/v6/ping?...") + " 200, 11 bytes",
                         "[Corvane - Request][POST] " + server.Url("/v6/post") + " 200, 11 bytes"));
  for (const auto& line : lines) EXPECT_EQ(line.find(key), std::string::npos) << line;
  EXPECT_EQ(answers.got[0], std::optional<std::string>(R"({"ok":true})"));
  EXPECT_EQ(answers.got[1], std::optional<std::string>(R"({"ok":true})"));

  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 2u);
  // Arrival order is not fixed either; sorting by method puts GET at index 0 and POST at index 1.
  std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.method < b.method; });
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].target, "/v6/ping?device_key=" + key);
  EXPECT_EQ(seen[1].method, "POST");
  EXPECT_EQ(seen[1].Header("Content-Type"), "application/json");
  EXPECT_EQ(seen[1].body, body);
  EXPECT_EQ(requests()->PendingCallbacks(), 0u);
}

TEST_F(RequestManagerTest, FailuresCallBackWithNoneAndLogUnderTheRequestCategory) {
  LocalHttpServer failing(LocalHttpServer::Mode::Answer, 500, "boom");
  std::string closed = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/v6/x";
  StartRun();
  Frames(1);
  Answers answers;
  requests()->SendGet(failing.Url("/v6/status"), answers.Add());
  ASSERT_TRUE(FramesUntil([&] { return answers.got.size() == 1; }));
  // The server did send a body with its 500, but an error status counts as a failure and the text
  // "boom" does not reach the callback.
  EXPECT_EQ(answers.got[0], std::nullopt);
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Warning,
                               "[Corvane - Request][GET][ERROR] " + failing.Url("/v6/status") + " HTTP status 500"));

  requests()->SendPost(closed, "{}", answers.Add());
  ASSERT_TRUE(FramesUntil([&] { return answers.got.size() == 2; }));
  EXPECT_EQ(answers.got[1], std::nullopt);
  // The reason after the address comes from the transport and may differ between systems, so only
  // the start of the line is matched.
  EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Warning, "[Corvane - Request][POST][ERROR] " + closed + " "));
}

TEST_F(RequestManagerTest, AServerThatNeverAnswersLeavesTheFramesRunningUntilTheTimeout) {
  LocalHttpServer silent(LocalHttpServer::Mode::NeverAnswer);
  // Short enough to expire well within the limit of 5.0 given to FramesUntil below, and set before
  // the run starts.
  config->requestTimeout = 0.3f;
  StartRun();
  Frames(1);
  Answers answers;
  requests()->SendGet(silent.Url("/v6/slow"), answers.Add());
  int64_t before = engine->clock.frameCount;
  ASSERT_TRUE(FramesUntil([&] { return answers.got.size() == 1; }, 5.0));
  // Each frame went by while the request waited: 0.3 s of real time is many
  // frames with a millisecond between them.
  EXPECT_GT(engine->clock.frameCount - before, 20);
  EXPECT_EQ(answers.got[0], std::nullopt);
  EXPECT_TRUE(
      Debug::HasLoggedContaining(LogLevel::Warning, "[Corvane - Request][GET][ERROR] " + silent.Url("/v6/slow")));
  // A request that timed out is not sent a second time.
  EXPECT_EQ(silent.RequestCount(), 1u);
}

TEST_F(RequestManagerTest, AtMostOneFinishedRequestIsHandedOverPerFrameOldestFirst) {
  StartRun();
  auto fake = std::make_unique<Engine::RecordingHttpClient>();
  // Kept because ownership moves to the request manager in the next step; the test still needs the
  // fake to finish requests and inspect them.
  Engine::RecordingHttpClient* http = fake.get();
  requests()->SetHttpClient(std::move(fake));
  Frames(1);
  std::vector<std::string> order;
  for (const char* name : {"a", "b", "c"})
    requests()->SendGet(std::string("http://127.0.0.1/") + name,
                        [&order, name](const std::optional<std::string>& answer) { order.push_back(name + *answer); });
  // Sent without a callback: it must complete like the others while leaving order untouched.
  requests()->SendGet("http://127.0.0.1/untracked");
  // All four reach the client at once; the limit of one per frame applies to handing over answers,
  // not to sending.
  ASSERT_EQ(http->sent().size(), 4u);
  // Answered in reverse; handed over in send order, one per frame.
  for (int i = 3; i >= 0; --i) http->Finish(http->sent()[i].id, {0, true, 200, "!", ""});
  // The answers came in as untracked, c, b, a, yet the first frame delivers "a!", since the oldest
  // request goes first.
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"a!"}));
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"a!", "b!"}));
  // One frame serves c and another the untracked request; the third shows that nothing is
  // delivered twice.
  Frames(3);
  EXPECT_EQ(order, (std::vector<std::string>{"a!", "b!", "c!"}));
  EXPECT_EQ(http->PendingCount(), 0u);
  // Both time limits travel with each request, taken from the configuration.
  EXPECT_EQ(http->sent()[0].request.connectTimeoutSeconds, config->requestConnectTimeout);
  EXPECT_EQ(http->sent()[0].request.timeoutSeconds, config->requestTimeout);
}

TEST_F(RequestManagerTest, RequestLinesOnlyWithTheRequestCategory) {
  // Replaces the category chosen in SetUp, so logging is on but not for requests.
  config->activeLogs = TrelvoLogCategories::CorvaneResourceLoad;
  StartRun();
  requests()->SetHttpClient(std::make_unique<Engine::RecordingHttpClient>());
  requests()->SendGet("http://127.0.0.1/quiet");
  requests()->SendPost("http://127.0.0.1/quiet", "{}");
  EXPECT_FALSE(Debug::HasLoggedContaining(LogLevel::Info, "[Corvane - Request]"));
}

TEST_F(RequestManagerTest, AdvertisingIdentifierIsStoredWhenThePlatformHasOne) {
  StartRun();
  Frames(1);
  // Without an answer from the platform the key is not written at all, rather than stored empty.
  EXPECT_FALSE(ADataManager::HasKey(TrelvoDataManager::ADVERTISING_ID));
  // Set before Restart because the identifier is picked up while a run starts.
  Engine::AdvertisingId::SetStandInAnswer("ad-123");
  Restart();
  Frames(1);
  EXPECT_EQ(Engine::Prefs::GetString("ADVERTISING_ID1"), "ad-123");
  EXPECT_EQ(requests()->GetAdvertisingId(), "ad-123");
}

}  // namespace
