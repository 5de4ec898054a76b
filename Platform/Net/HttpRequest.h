#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class HttpMethod { Get, Post };

using HttpRequestId = uint64_t;

// One request as the caller wants it sent. Both timeouts are always given:
// a peer that never answers still ends the transfer (with an error).
struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::string body;                  // POST only, sent as is
  std::vector<std::string> headers;  // "Name: value"
  double connectTimeoutSeconds = 10.0;
  double timeoutSeconds = 30.0;  // the whole transfer, connection included

  static const char* MethodName(HttpMethod method) { return method == HttpMethod::Get ? "GET" : "POST"; }
};

}  // namespace Engine
