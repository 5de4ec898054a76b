#pragma once

#include <memory>
#include <string>

#include "Analytics/AttributionData.h"
#include "Mmp/MmpBaseManager.h"
#include "Services/AttributionSdk.h"

namespace Trelvo::Corvane {

// The attribution backend over the platform's attribution SDK (the desktop
// stand-in unless another is given). Its API key is the configuration's
// `mmpApiKey`. Its scene object stays inactive until MmpManager::Init.
class DefaultMmpBackend : public MmpBaseManager {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE_SECONDARY;

  DefaultMmpBackend();
  ~DefaultMmpBackend() override;

  void Init() override;
  bool SendEvent(const std::string& eventName) override;
  void SetConsent(bool consent) override;

  const AttributionData& attribution() const { return _attribution; }
  // The partner's name in upper case, as the analytics record names it.
  std::string Name() const;
  Engine::AttributionSdk* sdk() const { return _sdk.get(); }
  // Before Init; the tests use this to reach an SDK of their own.
  void SetSdk(std::unique_ptr<Engine::AttributionSdk> sdk) { _sdk = std::move(sdk); }

  int HookOrder() const override { return HOOK_ORDER; }

 private:
  void RecordAttribution(const nlohmann::json& answer);

  std::unique_ptr<Engine::AttributionSdk> _sdk;
  AttributionData _attribution;
};

}  // namespace Trelvo::Corvane
