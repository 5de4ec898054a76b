#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "Net/HttpClient.h"

namespace Engine {

// A transport for tests: it records what was sent and answers only when the
// test says so (or at once, through `respond`).
class RecordingHttpClient final : public HttpClient {
 public:
  struct Sent {
    HttpRequestId id;
    HttpRequest request;
  };

  // When set, every request is answered on the next Poll with its result.
  std::function<HttpResponse(const HttpRequest&)> respond;

  HttpRequestId Send(const HttpRequest& request) override;
  void Poll(std::vector<HttpResponse>& finished) override;
  size_t PendingCount() const override { return _pending.size() + _done.size(); }
  void Flush(double maxSeconds, std::vector<HttpResponse>& finished) override;

  // Ends a pending request with `response` (its id is filled in); it is
  // reported by the next Poll.
  void Finish(HttpRequestId id, HttpResponse response);

  const std::vector<Sent>& sent() const { return _sent; }

 private:
  std::vector<Sent> _sent;
  std::vector<HttpRequestId> _pending;
  std::deque<HttpResponse> _done;
  HttpRequestId _nextId = 1;
};

}  // namespace Engine
