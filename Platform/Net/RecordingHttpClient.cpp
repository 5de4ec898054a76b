/*
 * Answers requests from memory: Finish takes an id out of _pending and queues its response in
 * _done, which Poll empties in the order of finishing.
 */
#include "Net/RecordingHttpClient.h"

#include <algorithm>

namespace Engine {

HttpRequestId RecordingHttpClient::Send(const HttpRequest& request) {
  HttpRequestId id = _nextId++;
  _sent.push_back({id, request});
  _pending.push_back(id);
  if (respond) Finish(id, respond(request));
  return id;
}

void RecordingHttpClient::Finish(HttpRequestId id, HttpResponse response) {
  auto it = std::find(_pending.begin(), _pending.end(), id);
  // Unknown or already finished ids are ignored, which is why Send lists the id before it calls
  // Finish.
  if (it == _pending.end()) return;
  _pending.erase(it);
  response.id = id;
  _done.push_back(std::move(response));
}

void RecordingHttpClient::Poll(std::vector<HttpResponse>& finished) {
  while (!_done.empty()) {
    finished.push_back(std::move(_done.front()));
    _done.pop_front();
  }
}

void RecordingHttpClient::Flush(double maxSeconds, std::vector<HttpResponse>& finished) {
  (void)maxSeconds;
  Poll(finished);
}

}  // namespace Engine
