#pragma once

#include <fstream>
#include <string>

#include "Services/AttributionSdk.h"

namespace Engine {

// Desktop stand-in for the attribution SDK: each event it receives becomes a
// JSON line in `attribution-events.jsonl` of the data folder, and the
// deferred deep link is answered at once with an empty attribution. The API
// key is never written anywhere.
class DesktopAttributionSdk final : public AttributionSdk {
 public:
  static constexpr const char* FILE_NAME = "attribution-events.jsonl";

  // Records into `folder`; the application's data folder when empty.
  explicit DesktopAttributionSdk(std::string folder = {});

  std::string Name() const override { return "DesktopAttribution"; }
  void Connect(const std::string& apiKey) override;
  bool IsConnected() const override { return _connected; }
  void SetCustomerUserId(const std::string& id) override { _userId = id; }
  void LogEvent(const std::string& name) override;
  void SetConsent(bool consent) override { _consent = consent; }
  void RequestDeferredDeepLink(std::function<void(const nlohmann::json& attribution)> answer) override;

  std::string RecordPath() const;

 private:
  std::string _folder;
  std::string _userId;
  std::ofstream _out;
  bool _connected = false;
  bool _consent = true;
};

}  // namespace Engine
