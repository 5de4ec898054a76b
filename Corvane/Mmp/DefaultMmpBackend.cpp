/*
 * Turns the backend interface's calls into calls on the attribution SDK it owns. Init connects the
 * SDK and asks for the deferred deep link, whose answer RecordAttribution turns into the stored
 * attribution; until then that record keeps its defaults. Events pass only while the SDK reports a
 * connection. The methods that use the SDK accept a null one, which SetSdk can leave behind.
 */
#include "Mmp/DefaultMmpBackend.h"

#include <algorithm>
#include <cctype>

#include "App/Trace.h"
#include "Services/DesktopAttributionSdk.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

DefaultMmpBackend::DefaultMmpBackend() : _sdk(std::make_unique<Engine::DesktopAttributionSdk>()) {}
DefaultMmpBackend::~DefaultMmpBackend() = default;

std::string DefaultMmpBackend::Name() const {
  std::string name = _sdk ? _sdk->Name() : std::string();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  return name;
}

void DefaultMmpBackend::Init() {
  if (!_sdk) return;
  TrelvoManager* hub = trelvoManager();
  const TrelvoConfig* config = hub ? hub->trelvoConfig.get() : nullptr;
  _sdk->Connect(config ? config->mmpApiKey : std::string());
  _sdk->SetCustomerUserId(config ? config->deviceKey() : std::string());
  Engine::Ref<DefaultMmpBackend> self(this);
  // The answer may come after this object is gone, so the callback tests a handle instead of
  // capturing `this`.
  _sdk->RequestDeferredDeepLink([self](const nlohmann::json& answer) {
    if (self) self->RecordAttribution(answer);
  });
}

bool DefaultMmpBackend::SendEvent(const std::string& eventName) {
  // An SDK that is not connected drops the event; the caller hears so.
  bool connected = _sdk && _sdk->IsConnected();
  Engine::Trace::Write("attribution", {{"event", eventName}, {"sent", connected}});
  if (connected) _sdk->LogEvent(eventName);
  return connected;
}

void DefaultMmpBackend::SetConsent(bool consent) {
  if (_sdk) _sdk->SetConsent(consent);
}

// Each answer replaces the whole record. One that is no JSON object still sets is_init and leaves
// the other fields at their defaults. A member that is absent or of the wrong type is skipped on
// its own: "is_first_session" given as the string "true" changes nothing.
void DefaultMmpBackend::RecordAttribution(const nlohmann::json& answer) {
  AttributionData a;
  a.is_init = true;
  if (answer.is_object()) {
    auto text = [&](const char* name, std::optional<std::string>& field) {
      if (auto it = answer.find(name); it != answer.end() && it->is_string()) field = it->get<std::string>();
    };
    auto flag = [&](const char* name, bool& field) {
      if (auto it = answer.find(name); it != answer.end() && it->is_boolean()) field = it->get<bool>();
    };
    text("advertising_id", a.advertising_id);
    text("ad_network", a.ad_network);
    text("campaign_id", a.campaign_id);
    text("campaign_name", a.campaign_name);
    text("site_id", a.site_id);
    text("referrer", a.referrer);
    text("deferred_deeplink_url", a.deferred_deeplink_url);
    flag("clicked_attribution_link", a.clicked_attribution_link);
    flag("is_first_session", a.is_first_session);
  }
  _attribution = std::move(a);
}

}  // namespace Trelvo::Corvane
