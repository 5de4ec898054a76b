#include "TrelvoConfig.h"

#include <fstream>

#include "App/Application.h"
#include "App/Debug.h"

namespace Trelvo::Corvane {

namespace {
using nlohmann::json;

class Reader {
 public:
  Reader(const json& j, std::string source, std::string base)
      : _j(j), _source(std::move(source)), _base(std::move(base)) {}

  template <class T>
  void Read(const char* name, T& field) {
    auto it = _j.find(name);
    if (it == _j.end()) return;
    if (!Fits(*it, field)) {
      Engine::Debug::LogError(fmt::format("[Corvane][CONFIG] {}: {}/{} has the wrong type; keeping {}", _source, _base,
                                          name, json(field).dump()));
      return;
    }
    field = it->get<T>();
  }

  const json& j() const { return _j; }
  std::string Path(const char* name) const { return _base + "/" + name; }
  const std::string& source() const { return _source; }

 private:
  static bool Fits(const json& v, const std::string&) { return v.is_string(); }
  static bool Fits(const json& v, bool) { return v.is_boolean(); }
  static bool Fits(const json& v, float) { return v.is_number(); }
  static bool Fits(const json& v, int) { return v.is_number_integer(); }
  static bool Fits(const json& v, unsigned) { return v.is_number_unsigned(); }
  static bool Fits(const json& v, const std::vector<std::string>&) {
    if (!v.is_array()) return false;
    for (const auto& e : v)
      if (!e.is_string()) return false;
    return true;
  }

  const json& _j;
  std::string _source;
  std::string _base;
};

TrelvoLogCategories ParseLogs(const json& v, const std::string& source, bool& ok) {
  ok = true;
  if (v.is_number_integer()) return static_cast<TrelvoLogCategories>(v.get<int>() & 7);
  int flags = 0;
  if (v.is_array()) {
    for (const auto& e : v) {
      std::string n = e.is_string() ? e.get<std::string>() : "";
      if (n == "CorvaneResourceLoad")
        flags |= 1;
      else if (n == "CorvaneRequests")
        flags |= 2;
      else if (n == "AdMediationLogs")
        flags |= 4;
      else
        Engine::Debug::LogError(
            fmt::format("[Corvane][CONFIG] {}: /activeLogs has an unknown category {}", source, e.dump()));
    }
    return static_cast<TrelvoLogCategories>(flags);
  }
  ok = false;
  return TrelvoLogCategories::None;
}
}  // namespace

std::string TrelvoConfig::deviceKey() const { return Engine::Application::deviceUniqueIdentifier(); }

void TrelvoConfig::LogWarning(const std::string& message) { Engine::Debug::LogWarning("[Corvane][CONFIG]" + message); }

void TrelvoConfig::ApplyJson(const nlohmann::json& j, const std::string& source) {
  if (!j.is_object()) {
    Engine::Debug::LogError(fmt::format("[Corvane][CONFIG] {}: the configuration is not a JSON object", source));
    return;
  }
  Reader r(j, source, "");
  r.Read("gameTrelvoId", gameTrelvoId);
  r.Read("Vibration", Vibration);
  r.Read("SoundEffect", SoundEffect);
  r.Read("SoundMusic", SoundMusic);
  r.Read("ABSamples", ABSamples);
  r.Read("ABDebugLog", ABDebugLog);
  r.Read("UseBanners", UseBanners);
  r.Read("TransparentBannerBackground", _transparentBannerBackground);
  r.Read("InterstitialInterval", InterstitialInterval);
  r.Read("rewardedResetDelay", rewardedResetDelay);
  if (auto it = j.find("activeLogs"); it != j.end()) {
    bool ok = false;
    TrelvoLogCategories logs = ParseLogs(*it, source, ok);
    if (ok)
      activeLogs = logs;
    else
      Engine::Debug::LogError(fmt::format("[Corvane][CONFIG] {}: /activeLogs has the wrong type", source));
  }
  r.Read("AndroidInterstitial", AndroidInterstitial);
  r.Read("AndroidRewarded", AndroidRewarded);
  r.Read("AndroidBanner", AndroidBanner);
  r.Read("IosInterstitial", IosInterstitial);
  r.Read("IosRewarded", IosRewarded);
  r.Read("IosBanner", IosBanner);
  r.Read("ABVersion", ABVersion);
  r.Read("ABForcedSample", ABForcedSample);
  r.Read("UseMmpBackend", UseMmpBackend);
  r.Read("mmpApiKey", mmpApiKey);
  r.Read("NotifAuthorizationAlert", NotifAuthorizationAlert);
  r.Read("NotifAuthorizationBadge", NotifAuthorizationBadge);
  r.Read("NotifAuthorizationSound", NotifAuthorizationSound);
  if (auto it = j.find("NotificationsAuto"); it != j.end()) {
    if (!it->is_array()) {
      Engine::Debug::LogError(fmt::format("[Corvane][CONFIG] {}: /NotificationsAuto is not a list", source));
    } else {
      NotificationsAuto.clear();
      for (size_t i = 0; i < it->size(); ++i) {
        const json& e = (*it)[i];
        std::string base = fmt::format("/NotificationsAuto/{}", i);
        if (!e.is_object()) {
          Engine::Debug::LogError(fmt::format("[Corvane][CONFIG] {}: {} is not an object; skipped", source, base));
          continue;
        }
        TrelvoNotification n;
        Reader nr(e, source, base);
        nr.Read("key", n.key);
        nr.Read("title", n.title);
        nr.Read("message", n.message);
        nr.Read("minutes", n.minutes);
        nr.Read("repeats", n.repeats);
        nr.Read("optionAlert", n.optionAlert);
        nr.Read("optionSound", n.optionSound);
        nr.Read("optionBadge", n.optionBadge);
        nr.Read("numberBadge", n.numberBadge);
        NotificationsAuto.push_back(std::move(n));
      }
    }
  }
  r.Read("URL_PROD", URL_PROD);
  r.Read("URL_DEV", URL_DEV);
  r.Read("privacyPolicyUrl", privacyPolicyUrl);
  r.Read("bundleIdentifier", bundleIdentifier);
  r.Read("requestConnectTimeout", requestConnectTimeout);
  r.Read("requestTimeout", requestTimeout);
  r.Read("requestFlushOnExit", requestFlushOnExit);
}

std::shared_ptr<TrelvoConfig> TrelvoConfig::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Engine::Debug::LogError(fmt::format("[Corvane][CONFIG] {} cannot be read", path));
    return nullptr;
  }
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    Engine::Debug::LogError(fmt::format("[Corvane][CONFIG] {} is not valid JSON", path));
    return nullptr;
  }
  auto config = std::make_shared<TrelvoConfig>();
  config->ApplyJson(j, path);
  return config;
}

}  // namespace Trelvo::Corvane
