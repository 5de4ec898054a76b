#pragma once

#include <cstddef>
#include <vector>

#include "Net/HttpRequest.h"
#include "Net/HttpResponse.h"

namespace Engine {

// The HTTP transport. Main thread only; nothing here waits except Flush.
// The owner polls it once per frame and hands the finished transfers on.
class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Starts the transfer and returns at once.
  virtual HttpRequestId Send(const HttpRequest& request) = 0;
  // Moves every transfer on as far as it can go without waiting, and appends
  // those that ended, successfully or not.
  virtual void Poll(std::vector<HttpResponse>& finished) = 0;
  // Transfers sent and not yet reported by Poll.
  virtual size_t PendingCount() const = 0;
  // Waits up to `maxSeconds` for the pending transfers; for shutdown, never
  // inside a frame. Transfers still running afterwards are abandoned.
  virtual void Flush(double maxSeconds, std::vector<HttpResponse>& finished) = 0;
};

}  // namespace Engine
