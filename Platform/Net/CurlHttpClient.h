#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "Net/HttpClient.h"

typedef void CURL;
typedef void CURLM;

namespace Engine {

// libcurl's multi interface driven by socket events: Poll asks epoll, without
// waiting, which sockets are ready and runs curl only for those and for its
// due timer, so a frame with requests in flight costs one system call.
// TLS peers are verified; redirects are not followed; only http and https.
class CurlHttpClient final : public HttpClient {
 public:
  static constexpr size_t MAX_RESPONSE_BYTES = 8u << 20;

  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpRequestId Send(const HttpRequest& request) override;
  void Poll(std::vector<HttpResponse>& finished) override;
  size_t PendingCount() const override { return _transfers.size() + _failedAtStart.size(); }
  void Flush(double maxSeconds, std::vector<HttpResponse>& finished) override;

 private:
  struct Transfer;

  static int OnSocket(CURL* easy, int fd, int what, void* self, void* socketData);
  static int OnTimer(CURLM* multi, long timeoutMs, void* self);

  // One round: sockets ready within `waitMs` (0: no waiting), then the timer.
  void Drive(int waitMs);
  void Collect(std::vector<HttpResponse>& finished);
  void Fail(Transfer& t, const std::string& error, std::vector<HttpResponse>& finished);

  CURLM* _multi = nullptr;
  int _epoll = -1;
  int64_t _timerDueUs = -1;  // steady clock; -1: no timer
  HttpRequestId _nextId = 1;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> _transfers;
  std::vector<HttpResponse> _failedAtStart;
};

}  // namespace Engine
