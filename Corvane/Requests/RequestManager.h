#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "BaseManager.h"
#include "Net/HttpClient.h"

namespace Trelvo::Corvane {

class TrelvoConfig;

// The service layer's HTTP client for the publisher's games API. Requests
// never block a frame: the transport is polled in this component's frame
// tick, and at most one finished request with a callback is handed over per
// frame, oldest first. A failure (no connection, timeout, error status)
// calls back with none. Transfers still running when the service is
// destroyed get a bounded time to end, and their callbacks run then, during
// the teardown: a callback reaches other objects only through handles.
class RequestManager : public BaseManager {
 public:
  using OnComplete = std::function<void(const std::optional<std::string>& answer)>;

  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE;
  static constexpr int VERSION = 6;
  static constexpr const char* LOG_PREFIX = "[Corvane - Request]";
  // The games API and the development server, both ending with "/v"; taken
  // from the configuration when the service wakes. Kept for the process, not
  // per run (a new EngineLoop does not reset them): a run's service sets the
  // addresses again, and whoever sets DEV_MODE sets it back.
  static inline std::string URL_PROD;
  static inline std::string URL_DEV;
  static inline bool DEV_MODE = false;

  RequestManager();
  ~RequestManager() override;

  static std::string GetUrlEmptyStatic(const std::string& path, bool prod = false);
  std::string GetUrlEmpty(const std::string& path) const { return GetUrlEmptyStatic(path, false); }
  // The address with the game's and the device's identity as query values,
  // each percent-encoded; `gets` is appended as given.
  std::string GetUrl(const std::string& path, const std::string& gets = "") const;
  static std::string EscapeQueryValue(const std::string& value);
  // The address as the log shows it: the query, which carries the device's
  // identifiers, is left out.
  static std::string LoggedAddress(const std::string& url);

  void SendGet(const std::string& uri, OnComplete action = nullptr);
  void SendPost(const std::string& uri, const std::string& data, OnComplete action = nullptr);

  std::string GetDeviceKey() const;
  std::string GetAdvertisingId() const;
  std::string GetGameKey() const;
  std::string GetGameVersion() const;
  std::string GetGameAbTesting() const;
  int GetDevicePlatform() const;

  // The transport; libcurl unless a test gives another before the first request.
  void SetHttpClient(std::unique_ptr<Engine::HttpClient> client);
  Engine::HttpClient* httpClient() const { return _http.get(); }
  size_t PendingCallbacks() const { return _requests.size(); }

  int HookOrder() const override { return HOOK_ORDER; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Pending {
    Engine::HttpRequestId id;
    Engine::HttpMethod method;
    std::string url;
    OnComplete action;  // empty for requests nobody waits for
  };

  void Send(Engine::HttpMethod method, const std::string& uri, const std::string& body, OnComplete action);
  bool LogsRequests() const;
  const TrelvoConfig* Config() const;
  void LogOutcome(const Pending& p, const Engine::HttpResponse& r) const;
  // Logs how `p` ended and hands the answer to its callback, if it has one.
  void Deliver(Pending& p, Engine::HttpResponse& r) const;

  std::unique_ptr<Engine::HttpClient> _http;
  std::vector<Pending> _requests;   // with a callback, in send order
  std::vector<Pending> _untracked;  // kept only to name them in the log
  std::unordered_map<Engine::HttpRequestId, Engine::HttpResponse> _finished;
  std::vector<Engine::HttpResponse> _polled;
};

}  // namespace Trelvo::Corvane
