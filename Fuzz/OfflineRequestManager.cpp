/*
 * Gives the request service a client that answers each request with the error "offline", then lets
 * the normal start-up run.
 */
#include "OfflineRequestManager.h"

#include <memory>

#include "Net/RecordingHttpClient.h"

namespace InkDojo::Fuzzing {

void OfflineRequestManager::Awake() {
  auto client = std::make_unique<Engine::RecordingHttpClient>();
  client->respond = [](const Engine::HttpRequest&) {
    Engine::HttpResponse r;
    r.error = "offline";
    return r;
  };
  // Set first, so the base Awake already runs with this client.
  SetHttpClient(std::move(client));
  RequestManager::Awake();
}

}  // namespace InkDojo::Fuzzing
