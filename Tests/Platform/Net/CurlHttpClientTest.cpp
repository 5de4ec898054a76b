/*
 * Runs the HTTP client against small local servers that answer, stay silent or stream, and checks
 * how each transfer ends. Send only starts a request and returns its id; responses come out of
 * Poll or Flush into a caller's vector, in whatever order they end, so the tests match them by id.
 * A failed transfer is delivered like a good one, with ok false and an error text. Passing nullptr
 * to the constructor gives a client without libcurl, which shows what is decided before curl is
 * used.
 */
#include "Net/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "Support/LocalHttpServer.h"

using Engine::CurlHttpClient;
using Engine::HttpMethod;
using Engine::HttpRequest;
using Engine::HttpResponse;
using EngineTesting::LocalHttpServer;

namespace {

// The most curl hands over in one piece (its default receive buffer).
constexpr size_t CURL_MAX_READ = 16u << 10;

// Polls like a frame loop would, a millisecond apart, until `id` ends;
// transfers that end on the way are kept for later calls.
HttpResponse PollUntilDone(CurlHttpClient& http, std::vector<HttpResponse>& done, Engine::HttpRequestId id,
                           int* polls = nullptr, double maxSeconds = 5) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  int n = 0;
  while (true) {
    // The kept responses are searched before polling, so one that ended during an earlier call is
    // returned at once with a poll count of 0.
    for (auto it = done.begin(); it != done.end(); ++it)
      if (it->id == id) {
        HttpResponse r = std::move(*it);
        done.erase(it);
        if (polls) *polls = n;
        return r;
      }
    // The deadline is checked after the search, so responses from the last poll are still looked
    // at before giving up.
    if (std::chrono::steady_clock::now() > end) break;
    http.Poll(done);
    ++n;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The failure is recorded without stopping the test; the empty response returned here has no
  // meaning of its own.
  ADD_FAILURE() << "request " << id << " never ended";
  return {};
}

// The default limit of 2 seconds lies below the 5 seconds PollUntilDone waits, so a stuck request
// ends by its own timeout first and the test sees the client's error.
HttpRequest Get(const std::string& url, double timeout = 2.0) {
  HttpRequest r;
  r.url = url;
  r.connectTimeoutSeconds = 1.0;
  r.timeoutSeconds = timeout;
  return r;
}

TEST(CurlHttpClientTest, GetAndPostEndWithStatusAndBody) {
  LocalHttpServer server(LocalHttpServer::Mode::Answer, 200, "hello");
  CurlHttpClient http;
  std::vector<HttpResponse> done;
  HttpRequest post = Get(server.Url("/post"));
  post.method = HttpMethod::Post;
  post.body = std::string(3000, 'x');  // long enough that curl would otherwise ask to continue first
  post.headers = {"Content-Type: application/json"};
  auto getId = http.Send(Get(server.Url("/get?a=1")));
  auto postId = http.Send(post);
  EXPECT_EQ(http.PendingCount(), 2u);

  HttpResponse g = PollUntilDone(http, done, getId);
  HttpResponse p = PollUntilDone(http, done, postId);
  EXPECT_TRUE(g.ok);
  EXPECT_EQ(g.status, 200);
  EXPECT_EQ(g.body, "hello");
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(http.PendingCount(), 0u);

  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 2u);
  // The two transfers run side by side and may reach the server in either order, so the POST is
  // picked out by method, not by position.
  for (const auto& r : seen) {
    if (r.method != "POST") continue;
    EXPECT_EQ(r.body, post.body);
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    EXPECT_EQ(r.Header("Expect"), "");
  }
}

TEST(CurlHttpClientTest, FailuresEndWithAnError) {
  LocalHttpServer notFound(LocalHttpServer::Mode::Answer, 404, "nope");
  CurlHttpClient http;
  std::vector<HttpResponse> done;
  // An HTTP error status counts as a failure, but the status and the body the server sent are kept
  // for the caller.
  HttpResponse r = PollUntilDone(http, done, http.Send(Get(notFound.Url("/missing"))));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.error, "HTTP status 404");
  EXPECT_EQ(r.body, "nope");

  r = PollUntilDone(http, done,
                    http.Send(Get("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/")));
  EXPECT_FALSE(r.ok);
  // Status 0 means that no HTTP answer was received, which sets a refused connection apart from a
  // 404.
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());

  // Only http and https: nothing reads local files.
  r = PollUntilDone(http, done, http.Send(Get("file:///etc/hostname")));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.body.empty());
}

// The configured placeholder of a build without a server never resolves, so
// it is failed as curl fails it, before curl is even needed.
TEST(CurlHttpClientTest, NamesUnderInvalidFailAtOnceAsUnresolvable) {
  const struct {
    const char* url;
    const char* host;
    bool never;
  } cases[] = {
      {"https://games-api.invalid/v1/session", "games-api.invalid", true},
      {"http://LOCALHOST.Invalid:8080/v", "localhost.invalid", true},
      {"https://user:pw@x.invalid./p?q=1", "x.invalid", true},
      {"http://invalid/", "invalid", true},
      {"https://invalid.example.com/", "invalid.example.com", false},
      {"https://example.invalidx/", "example.invalidx", false},
      {"http://[::1]:80/x.invalid", "[::1]", false},
      {"http://127.0.0.1:9/?h=a.invalid", "127.0.0.1", false},
      {"no scheme.invalid", "", false},
  };
  // Only the last label of the host counts: invalid.example.com and example.invalidx may resolve,
  // and "invalid" in a path or query has no effect.
  for (const auto& c : cases) {
    EXPECT_EQ(CurlHttpClient::HostOf(c.url), c.host) << c.url;
    EXPECT_EQ(CurlHttpClient::NeverResolves(c.url), c.never) << c.url;
  }
  // Without libcurl at all, so nothing but the name decides.
  CurlHttpClient http(nullptr);
  std::vector<HttpResponse> done;
  const Engine::HttpRequestId id = http.Send(Get("https://games-api.invalid/v1/session"));
  // The outcome is already settled, yet the request stays pending until Poll delivers it, so
  // callers get failures by the same route as answers.
  EXPECT_EQ(http.PendingCount(), 1u);
  http.Poll(done);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].id, id);
  EXPECT_FALSE(done[0].ok);
  EXPECT_EQ(done[0].error, "Could not resolve host: games-api.invalid");
  EXPECT_EQ(http.PendingCount(), 0u);
}

TEST(CurlHttpClientTest, WithoutLibcurlEveryRequestEndsWithAnErrorNamingIt) {
  CurlHttpClient http(nullptr);
  std::vector<HttpResponse> done;
  const Engine::HttpRequestId a = http.Send(Get("http://127.0.0.1:9/a"));
  const Engine::HttpRequestId b = http.Send(Get("https://example.com/b"));
  EXPECT_NE(a, b);
  std::vector<HttpResponse> flushed;
  // Flush hands over both failures without a Poll before it.
  http.Flush(0.1, flushed);
  ASSERT_EQ(flushed.size(), 2u);
  for (const HttpResponse& r : flushed) {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.error, "libcurl.so.4 is not available");
  }
}

TEST(CurlHttpClientTest, APeerThatNeverAnswersEndsAtTheTimeoutWithoutHoldingAPoll) {
  LocalHttpServer silent(LocalHttpServer::Mode::NeverAnswer);
  CurlHttpClient http;
  std::vector<HttpResponse> done;
  int polls = 0;
  // The request may take 0.25 s in all, which ends it well inside PollUntilDone's own limit.
  HttpResponse r = PollUntilDone(http, done, http.Send(Get(silent.Url("/"), 0.25)), &polls);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
  // With 1 ms sleeps, a quarter of a second leaves room for far more than 20 polls. If Poll waited
  // for the peer, the count would stay close to 1.
  EXPECT_GT(polls, 20);  // each poll came back while the request was waiting
}

TEST(CurlHttpClientTest, OversizedAnswersAreCutOff) {
  // The body is 1,024 bytes over the cap, so it is the size limit that fails a request whose
  // status is 200.
  LocalHttpServer huge(LocalHttpServer::Mode::Answer, 200, std::string(CurlHttpClient::MAX_RESPONSE_BYTES + 1024, 'y'));
  CurlHttpClient http;
  std::vector<HttpResponse> done;
  HttpResponse r = PollUntilDone(http, done, http.Send(Get(huge.Url("/"))));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("larger than"), std::string::npos) << r.error;
}

// 100 MB offered: with its length said, refused at the header before any of
// the body is read; without it, taken in a bounded piece per poll until the
// cap ends it, so no frame reads megabytes at once.
TEST(CurlHttpClientTest, AHugeAnswerIsRefusedAtItsHeaderOrTakenABoundedPiecePerPollUntilTheCap) {
  for (bool declared : {true, false}) {
    SCOPED_TRACE(declared ? "length declared" : "length not declared");
    LocalHttpServer::Behaviour huge;
    huge.mode = LocalHttpServer::Mode::Stream;
    huge.streamBytes = 100u << 20;
    huge.declareLength = declared;
    LocalHttpServer server(huge);
    CurlHttpClient http;
    std::vector<HttpResponse> done;
    // The long timeout leaves the size cap as the thing that ends the transfer.
    auto id = http.Send(Get(server.Url("/"), 20.0));
    size_t total = 0, largest = 0;
    int polls = 0;
    // The count of polls bounds the loop if the transfer does not end. Sleeping on one poll in
    // eight gives the server time to send without slowing the test much.
    for (; done.empty() && polls < 20000; ++polls) {
      http.Poll(done);
      total += http.receivedLastPoll();
      largest = std::max(largest, http.receivedLastPoll());
      if (polls % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].id, id);
    EXPECT_FALSE(done[0].ok);
    EXPECT_EQ(done[0].error, "response larger than 8388608 bytes");
    if (declared) {
      EXPECT_EQ(total, 0u);
    } else {
      // The budget is checked between pieces, so a poll may pass it by at most one curl read of
      // 16,384 bytes.
      EXPECT_LE(largest, CurlHttpClient::POLL_BYTES + CURL_MAX_READ) << "one poll took in too much";
      // The piece that would cross the cap may go uncounted: at least 8,388,608 - 16,384 =
      // 8,372,224 bytes must have been taken in.
      EXPECT_GE(total, CurlHttpClient::MAX_RESPONSE_BYTES - CURL_MAX_READ);
    }
  }
}

TEST(CurlHttpClientTest, FlushWaitsForTheLastTransfers) {
  LocalHttpServer server;
  CurlHttpClient http;
  std::vector<HttpResponse> done;
  auto id = http.Send(Get(server.Url("/last")));
  // Flush drives the transfer itself, for up to 2 seconds; no Poll is called here.
  http.Flush(2.0, done);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].id, id);
  EXPECT_TRUE(done[0].ok);
  EXPECT_EQ(http.PendingCount(), 0u);
}

}  // namespace
