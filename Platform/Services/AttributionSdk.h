#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

// The attribution (measurement partner) SDK as the service layer sees it.
// Every call and callback happens on the main thread.
class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;

  // Short name of the partner behind it ("DesktopAttribution").
  virtual std::string Name() const = 0;
  virtual void Connect(const std::string& apiKey) = 0;
  virtual bool IsConnected() const = 0;
  virtual void SetCustomerUserId(const std::string& id) = 0;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void SetConsent(bool consent) = 0;
  // The install attribution as the partner reports it (an object of its own
  // field names; empty when it knows nothing).
  virtual void RequestDeferredDeepLink(std::function<void(const nlohmann::json& attribution)> answer) = 0;
};

}  // namespace Engine
