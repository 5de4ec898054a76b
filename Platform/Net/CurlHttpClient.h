#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Net/HttpClient.h"

typedef void CURL;
typedef void CURLM;

namespace Engine {

struct CurlLibrary;

// libcurl's multi interface driven by socket events: Poll asks epoll, without
// waiting, which sockets are ready and runs curl only for those and for its
// due timer, so a frame with requests in flight costs one system call.
// TLS peers are verified; redirects are not followed; only http and https.
// libcurl itself is loaded by the first request that needs it (see
// CurlLibrary); a request to a name under ".invalid", the placeholder of a
// build with no server, fails at once without it.
//
// An answer is cut off past MAX_RESPONSE_BYTES (refused at its header when it
// says its length), and one Poll takes in at most POLL_BYTES of each answer
// (and one read more): a server pouring out a huge body costs a frame about
// what a small answer does, and the rest waits in the socket for the next.
class CurlHttpClient final : public HttpClient {
 public:
  static constexpr size_t MAX_RESPONSE_BYTES = 8u << 20;
  static constexpr size_t POLL_BYTES = 256u << 10;

  CurlHttpClient();
  // With the given functions instead of the loaded library's; null plays a
  // machine without libcurl.
  explicit CurlHttpClient(const CurlLibrary* curl);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpRequestId Send(const HttpRequest& request) override;
  void Poll(std::vector<HttpResponse>& finished) override;
  size_t PendingCount() const override { return _transfers.size() + _failedAtStart.size(); }
  void Flush(double maxSeconds, std::vector<HttpResponse>& finished) override;

  // Bytes of answers the last Poll took in, all transfers together.
  size_t receivedLastPoll() const { return _received; }

  // The address's host name, lower case, without port or final dot.
  static std::string HostOf(std::string_view url);
  // True for a host that no resolver may answer: "invalid" and the names
  // under it (RFC 6761).
  static bool NeverResolves(std::string_view url);

 private:
  struct Transfer;

  static int OnSocket(CURL* easy, int fd, int what, void* self, void* socketData);
  static int OnTimer(CURLM* multi, long timeoutMs, void* self);

  // Loads the library and makes the multi handle on the first request.
  bool Ready();
  void FailAtStart(HttpRequestId id, std::string error);
  // One round: sockets ready within `waitMs` (0: no waiting), then the timer.
  void Drive(int waitMs);
  void Collect(std::vector<HttpResponse>& finished);
  // Gives every transfer `budget` bytes to take in and resumes those that
  // stopped at the last one's end.
  void Refill(size_t budget);
  void Fail(Transfer& t, const std::string& error, std::vector<HttpResponse>& finished);

  const CurlLibrary* _curl = nullptr;
  bool _looked = false;  // _curl asked of CurlLibrary (or given)
  CURLM* _multi = nullptr;
  int _epoll = -1;
  int64_t _timerDueUs = -1;  // steady clock; -1: no timer
  HttpRequestId _nextId = 1;
  size_t _received = 0;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> _transfers;
  std::vector<HttpResponse> _failedAtStart;
};

}  // namespace Engine
