#pragma once

#include "BaseManager.h"

namespace Trelvo::Corvane {

// Holds the connectivity check's place in the layer; desktop has no check.
class NoInternetManager : public BaseManager {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE;
  void CheckInternet() {}
  int HookOrder() const override { return HOOK_ORDER; }

 protected:
  void Awake() override;
};

}  // namespace Trelvo::Corvane
