#pragma once

#include <string>

#include "Net/HttpRequest.h"

namespace Engine {

// How a transfer ended. `ok` only for a completed transfer with a 2xx status:
// an error status is a completed transfer at the transport's level, so the
// status is always looked at.
struct HttpResponse {
  HttpRequestId id = 0;
  bool ok = false;
  long status = 0;    // 0 when no answer came
  std::string body;   // as received, also for an error status
  std::string error;  // why it failed; empty when ok
};

}  // namespace Engine
