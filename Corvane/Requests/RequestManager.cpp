/*
 * Builds API addresses, sends requests through a replaceable transport and routes each response
 * back by its id. Send files a request in _requests when it has a callback, otherwise in
 * _untracked. Update polls the transport, settles untracked responses at once and parks the others
 * in _finished, from which one per frame goes through Deliver. OnDestroy flushes the transport and
 * delivers what has ended without that limit. The configuration is looked up through the hub at
 * each use, except for the two base addresses, which Awake copies.
 */
#include "Requests/RequestManager.h"

#include <algorithm>

#include "ABTesting/ABTestingManager.h"
#include "Analytics/AppData.h"
#include "App/Application.h"
#include "App/Debug.h"
#include "Data/TrelvoDataManager.h"
#include "Net/CurlHttpClient.h"
#include "Services/AdvertisingId.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

RequestManager::RequestManager() = default;
RequestManager::~RequestManager() = default;

const TrelvoConfig* RequestManager::Config() const {
  TrelvoManager* hub = trelvoManager();
  return hub ? hub->trelvoConfig.get() : nullptr;
}

bool RequestManager::LogsRequests() const {
  const TrelvoConfig* c = Config();
  return c && c->IsLogActive(TrelvoLogCategories::CorvaneRequests);
}

void RequestManager::Awake() {
  TrelvoManager* hub = trelvoManager();
  if (hub) hub->SetRequestManager(this);
  // Without a configuration the static addresses keep whatever value they had before.
  if (const TrelvoConfig* c = Config()) {
    URL_PROD = c->URL_PROD;
    URL_DEV = c->URL_DEV;
  }
}

void RequestManager::Start() {
  Engine::Ref<RequestManager> self(this);
  Engine::AdvertisingId::Request([self](const std::string& id) {
    // The identifier may arrive after this service is gone, hence the handle. An empty one is
    // dropped, so it does not overwrite the identifier already in the data store.
    if (!self || id.empty()) return;
    if (TrelvoManager* hub = self->trelvoManager(); hub && hub->dataManager()) hub->dataManager()->SetAdvertisingId(id);
  });
}

void RequestManager::SetHttpClient(std::unique_ptr<Engine::HttpClient> client) { _http = std::move(client); }

// The development address is used only when DEV_MODE is set and the caller does not insist on
// production. The base ends with "/v", so path "sessions" gives "/v6/sessions" at its end.
std::string RequestManager::GetUrlEmptyStatic(const std::string& path, bool prod) {
  const std::string& base = DEV_MODE && !prod ? URL_DEV : URL_PROD;
  return base + std::to_string(VERSION) + "/" + path;
}

// Works byte by byte: letters, digits and "-_.~" stay, and any other byte becomes "%" and two hex
// digits, high half first. A space (0x20) becomes "%20", and a two-byte UTF-8 character such as C3
// A9 becomes "%C3%A9".
std::string RequestManager::EscapeQueryValue(const std::string& value) {
  static const char* HEX = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

// Each parameter brings its own leading "&", so `gets` must start with "&" as well and have its
// values already escaped; otherwise its first name runs into the advertising identifier.
std::string RequestManager::GetUrl(const std::string& path, const std::string& gets) const {
  std::string url = GetUrlEmpty(path);
  url += "?";
  url += "&game_key=" + EscapeQueryValue(GetGameKey());
  url += "&game_version=" + EscapeQueryValue(GetGameVersion());
  url += "&game_ab_testing=" + EscapeQueryValue(GetGameAbTesting());
  url += "&device_platform=" + std::to_string(GetDevicePlatform());
  url += "&device_key=" + EscapeQueryValue(GetDeviceKey());
  url += "&device_advertising_id=" + EscapeQueryValue(GetAdvertisingId());
  url += gets;
  return url;
}

std::string RequestManager::GetDeviceKey() const {
  const TrelvoConfig* c = Config();
  return c ? c->deviceKey() : Engine::Application::deviceUniqueIdentifier();
}

std::string RequestManager::GetAdvertisingId() const {
  TrelvoManager* hub = trelvoManager();
  return hub && hub->dataManager() ? hub->dataManager()->GetAdvertisingId() : std::string();
}

std::string RequestManager::GetGameKey() const {
  const TrelvoConfig* c = Config();
  return c ? c->gameTrelvoId : std::string();
}

std::string RequestManager::GetGameVersion() const { return Engine::Application::version(); }

std::string RequestManager::GetGameAbTesting() const {
  TrelvoManager* hub = trelvoManager();
  return hub && hub->abTestingManager() ? hub->abTestingManager()->GetPlayerSample() : std::string();
}

int RequestManager::GetDevicePlatform() const { return AppData::PLATFORM_ANDROID; }

std::string RequestManager::LoggedAddress(const std::string& url) {
  auto query = url.find('?');
  return query == std::string::npos ? url : url.substr(0, query) + "?...";
}

// Bodies and query values carry the device key and the advertising
// identifier, so the log names only the address and the sizes.
void RequestManager::SendGet(const std::string& uri, OnComplete action) {
  Send(Engine::HttpMethod::Get, uri, {}, std::move(action));
  if (LogsRequests()) Engine::Debug::Log(fmt::format("{}[GET] {}", LOG_PREFIX, LoggedAddress(uri)));
}

void RequestManager::SendPost(const std::string& uri, const std::string& data, OnComplete action) {
  Send(Engine::HttpMethod::Post, uri, data, std::move(action));
  if (LogsRequests())
    Engine::Debug::Log(fmt::format("{}[POST] {} ({} bytes)", LOG_PREFIX, LoggedAddress(uri), data.size()));
}

void RequestManager::Send(Engine::HttpMethod method, const std::string& uri, const std::string& body,
                          OnComplete action) {
  // The default transport is created on the first request, which is why a replacement has to be
  // set before then.
  if (!_http) _http = std::make_unique<Engine::CurlHttpClient>();
  Engine::HttpRequest request;
  request.method = method;
  request.url = uri;
  if (method == Engine::HttpMethod::Post) {
    request.body = body;
    request.headers.push_back("Content-Type: application/json");
  }
  // Without a configuration the request keeps the timeouts it was constructed with.
  if (const TrelvoConfig* c = Config()) {
    request.connectTimeoutSeconds = c->requestConnectTimeout;
    request.timeoutSeconds = c->requestTimeout;
  }
  Engine::HttpRequestId id = _http->Send(request);
  // The id returned by the transport is the only link between this entry and its later response.
  // Appending keeps _requests in send order, which Update relies on to serve the oldest first.
  Pending p{id, method, uri, std::move(action)};
  if (p.action)
    _requests.push_back(std::move(p));
  else
    _untracked.push_back(std::move(p));
}

void RequestManager::LogOutcome(const Pending& p, const Engine::HttpResponse& r) const {
  if (!LogsRequests()) return;
  const char* method = Engine::HttpRequest::MethodName(p.method);
  if (r.ok)
    Engine::Debug::Log(
        fmt::format("{}[{}] {} {}, {} bytes", LOG_PREFIX, method, LoggedAddress(p.url), r.status, r.body.size()));
  else  // the network's or the server's trouble, not the program's: a warning
    Engine::Debug::LogWarning(fmt::format("{}[{}][ERROR] {} {}", LOG_PREFIX, method, LoggedAddress(p.url), r.error));
}

// Logging comes first because it reads the body's size, and the body is then moved into the
// callback's argument. A successful response with an empty body arrives as an empty string,
// distinct from the none that marks a failure.
void RequestManager::Deliver(Pending& p, Engine::HttpResponse& r) const {
  LogOutcome(p, r);
  if (!p.action) return;
  if (r.ok)
    p.action(std::optional<std::string>(std::move(r.body)));
  else
    p.action(std::nullopt);
}

void RequestManager::Update() {
  if (!_http) return;
  if (_http->PendingCount() > 0) {
    _polled.clear();
    _http->Poll(_polled);
    for (auto& r : _polled) {
      auto un = std::find_if(_untracked.begin(), _untracked.end(), [&](const Pending& p) { return p.id == r.id; });
      if (un != _untracked.end()) {
        LogOutcome(*un, r);
        _untracked.erase(un);
        continue;
      }
      _finished.emplace(r.id, std::move(r));
    }
    _polled.clear();
  }
  // Reached even when nothing is in transit, since responses parked in earlier frames still wait
  // for their turn.
  if (_finished.empty()) return;
  // Walks in send order, not in order of arrival: if requests 1, 2 and 3 are out and 3 and 2 have
  // ended, 2 is delivered in this frame and 3 in the next, unless 1 has ended by then.
  for (auto it = _requests.begin(); it != _requests.end(); ++it) {
    auto done = _finished.find(it->id);
    if (done == _finished.end()) continue;
    // Request and response are moved to locals and erased before the callback runs, because it may
    // send a new request and so reallocate _requests, or destroy this object. Nothing after
    // Deliver may touch a member.
    Pending p = std::move(*it);
    Engine::HttpResponse r = std::move(done->second);
    _requests.erase(it);
    _finished.erase(done);
    Deliver(p, r);
    return;  // one per frame; the callback may even have destroyed us
  }
}

void RequestManager::OnDestroy() {
  BaseManager::OnDestroy();
  if (!_http) return;
  // The session posted at quit is still on its way; give it a bounded time.
  // Its callback still hears how it went (the analytics outbox forgets a
  // session only once the server has taken it); whatever has not ended by
  // then hears nothing.
  const TrelvoConfig* c = Config();
  std::vector<Engine::HttpResponse> finished;
  _http->Flush(c ? c->requestFlushOnExit : 2.0, finished);
  // Responses that Update had parked for later frames are added, so their callbacks are not lost;
  // they run after those of the flushed ones.
  for (auto& [id, r] : _finished) finished.push_back(std::move(r));
  _finished.clear();
  for (auto& r : finished) {
    auto match = [&](const Pending& p) { return p.id == r.id; };
    if (auto it = std::find_if(_requests.begin(), _requests.end(), match); it != _requests.end()) {
      Pending p = std::move(*it);
      // Erased before delivery for the same reason as in Update: the callback may change
      // _requests, which would invalidate `it`.
      _requests.erase(it);
      Deliver(p, r);
    } else if (auto un = std::find_if(_untracked.begin(), _untracked.end(), match); un != _untracked.end()) {
      LogOutcome(*un, r);
      _untracked.erase(un);
    }
  }
}

}  // namespace Trelvo::Corvane
