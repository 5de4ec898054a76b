#pragma once

#include <functional>
#include <string>

namespace Engine {

// The device's advertising identifier. A desktop has none: the answer is
// empty unless a test sets one.
class AdvertisingId {
 public:
  // Calls `answer` on the main thread with the identifier ("" when none).
  static void Request(std::function<void(const std::string& id)> answer);
  static void SetStandInAnswer(std::string id);
};

}  // namespace Engine
