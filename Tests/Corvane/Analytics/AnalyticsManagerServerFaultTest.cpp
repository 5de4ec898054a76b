// The games API broken in every way a phone meets it: down, hanging,
// answering 500, answering 100 MB, trickling one byte at a time. Whatever
// the server does, the frames go on (the transport is polled, never waited
// on), the quit waits no longer than its bound, the answer cap stops a huge
// body, and the session is kept and arrives, once, at the next start.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Analytics/AnalyticsManager.h"
#include "Analytics/SessionOutbox.h"
#include "Corvane/CorvaneTest.h"
#include "Net/CurlHttpClient.h"

using namespace Trelvo::Corvane;
using EngineTesting::LocalHttpServer;
using Mode = EngineTesting::LocalHttpServer::Mode;
using ordered_json = nlohmann::ordered_json;
using SteadyClock = std::chrono::steady_clock;

namespace {

double MillisSince(SteadyClock::time_point t0) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
}

struct BrokenServer {
  const char* name;
  LocalHttpServer::Behaviour behaviour;
  bool down = false;  // no server at all: a closed port
};

class AnalyticsManagerServerFaultTest : public CorvaneTesting::CorvaneTest {
 protected:
  void SetUp() override {
    CorvaneTest::SetUp();
    // The shipped bounds: a long request timeout, so only the quit wait
    // ends a hanging transfer.
    config->requestTimeout = 30.0f;
    config->requestConnectTimeout = 10.0f;
    config->requestFlushOnExit = 2.0f;
  }
  AnalyticsManager* analytics() { return hub->analyticsManager().Get(); }
  std::vector<std::string> KeptKeys() const {
    std::vector<std::string> keys;
    std::ifstream in(std::filesystem::path(dataDir) / SessionOutbox::FILE_NAME);
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_array())
      for (const auto& e : doc) keys.push_back(e.value("key", ""));
    return keys;
  }
};

TEST_F(AnalyticsManagerServerFaultTest, NoBrokenServerHoldsAFrameOrTheQuitAndEverySessionArrivesAtTheNextStart) {
  const std::vector<BrokenServer> servers{
      {"down", {}, true},
      {"hang", {Mode::NeverAnswer}},
      {"500", {Mode::Answer, 500, R"({"error":"internal"})"}},
      {"100 MB", {Mode::Stream, 200, "", 100u << 20}},
      {"100 MB, no length", {Mode::Stream, 200, "", 100u << 20, 0, false}},
      {"trickle", {Mode::Trickle, 200, std::string(4096, ' ') + "{}", 0, 20}},
  };
  for (const BrokenServer& broken : servers) {
    SCOPED_TRACE(broken.name);
    std::unique_ptr<LocalHttpServer> server;
    if (broken.down)
      config->URL_PROD = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/v";
    else
      config->URL_PROD = (server = std::make_unique<LocalHttpServer>(broken.behaviour))->Url("/v");

    StartRun();
    Frames(2);
    hub->OnGameStarted(1);
    Frames(5);
    hub->OnGameFinished(true, 10.0f);
    const std::string key = analytics()->GetSession().key;
    // The background posts the session; the frames that follow run while
    // the server misbehaves with it.
    engine->SetPaused(true);
    Frames(1);
    engine->SetPaused(false);
    double worstMs = 0;
    for (int i = 0; i < 100; ++i) {
      auto t0 = SteadyClock::now();
      engine->Step(STEP);
      worstMs = std::max(worstMs, MillisSince(t0));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A frame that waited on this server would take its whole misbehaviour
    // (seconds, or forever); the bound leaves room for a loaded machine.
    EXPECT_LT(worstMs, 1000.0);

    engine->Quit();
    auto quitAt = SteadyClock::now();
    EndRun();
    const double quitMs = MillisSince(quitAt);
    // The quit waits for the last posts at most requestFlushOnExit (2 s).
    EXPECT_LT(quitMs, 2000.0 + 750.0);
    std::printf("[ %-17s ] worst frame %.2f ms, quit %.0f ms, server sent %zu bytes\n", broken.name, worstMs, quitMs,
                server ? server->BytesSent() : size_t{0});
    if (broken.behaviour.mode == Mode::Stream) {
      // The client stops reading at its cap; what the socket buffers took
      // besides is a few megabytes, far from the 100 MB offered.
      EXPECT_LT(server->BytesSent(), Engine::CurlHttpClient::MAX_RESPONSE_BYTES + (16u << 20));
    }
    std::vector<std::string> kept = KeptKeys();
    EXPECT_NE(std::find(kept.begin(), kept.end(), key), kept.end()) << "the session is kept for the next start";
    server.reset();

    // The next start, with the server back: the kept sessions arrive once.
    LocalHttpServer good;
    config->URL_PROD = good.Url("/v");
    StartRun();
    Frames(2);
    ASSERT_TRUE(FramesUntil([&] { return KeptKeys().empty(); }));
    engine->Quit();
    EndRun();
    size_t arrived = 0;
    for (const auto& r : good.Requests()) arrived += ordered_json::parse(r.body)["session"]["key"] == key ? 1 : 0;
    EXPECT_EQ(arrived, 1u);
    EXPECT_TRUE(KeptKeys().empty());
  }
}

}  // namespace
