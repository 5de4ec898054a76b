#pragma once

#include "BaseManager.h"

namespace Trelvo::Corvane {

// The social platform's SDK. Desktop has none: the service only takes its
// slot so callers find it.
class SocialManager : public BaseManager {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE;
  bool IsInitialized() const { return false; }
  int HookOrder() const override { return HOOK_ORDER; }

 protected:
  void Awake() override;
};

}  // namespace Trelvo::Corvane
