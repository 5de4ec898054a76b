#pragma once

#include <string>

#include "BaseManager.h"

namespace Trelvo::Corvane {

// Base of every attribution backend; the base does nothing.
class MmpBaseManager : public BaseManager {
 public:
  virtual void Init() {}
  virtual void SendEvent(const std::string& eventName) { (void)eventName; }
  virtual void SetConsent(bool consent) { (void)consent; }
};

}  // namespace Trelvo::Corvane
