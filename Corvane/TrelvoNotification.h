#pragma once

#include <string>

namespace Engine {
class Reflector;
}

namespace Trelvo::Corvane {

// A local notification the configuration schedules on platforms that have
// them; kept so the asset round-trips, not read on desktop.
struct TrelvoNotification {
  std::string key;
  std::string title;
  std::string message;
  int minutes = 0;
  bool repeats = false;
  bool optionAlert = true;
  bool optionSound = true;
  bool optionBadge = true;
  int numberBadge = 0;

  void Reflect(Engine::Reflector& r);
};

}  // namespace Trelvo::Corvane
