#pragma once

#include <string>

#include "BaseManager.h"

namespace Trelvo::Corvane {

// Base of every attribution backend; the base does nothing.
class MmpBaseManager : public BaseManager {
 public:
  virtual void Init() {}
  // True when the backend took the event, false when it dropped it (its
  // partner's SDK is not connected). The base takes nothing.
  virtual bool SendEvent(const std::string& eventName) {
    (void)eventName;
    return false;
  }
  virtual void SetConsent(bool consent) { (void)consent; }
};

}  // namespace Trelvo::Corvane
