#pragma once

#include "BaseManager.h"

namespace Trelvo::Corvane {

// The consent screens. Nothing in the game opens them; when the player
// answers, the two answers go to the data store.
class GdprManager : public BaseManager {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE;

  void SetConsent(bool ads, bool analytics);
  bool GetAdsConsent() const;
  bool GetAnalyticsConsent() const;

  int HookOrder() const override { return HOOK_ORDER; }

 protected:
  void Awake() override;
};

}  // namespace Trelvo::Corvane
