#pragma once

#include <string>

#include "BaseManager.h"

namespace Trelvo::Corvane {

// Holds the local notifications' place in the layer; desktop schedules none,
// and the configuration's notification fields are not read here.
class PushNotificationManager : public BaseManager {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE;
  void DeleteNotification(const std::string& key) { (void)key; }
  std::string GetStatus() const { return ""; }
  int HookOrder() const override { return HOOK_ORDER; }

 protected:
  void Awake() override;
};

}  // namespace Trelvo::Corvane
