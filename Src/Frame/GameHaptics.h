#pragma once

#include <string>

namespace InkDojo {

// The game's haptic presets, played through the service layer so that the
// player's vibration switch and the repeat interval apply
// (Src/Resources/Sounds/README.md says which event plays which). Without the
// vibration service nothing plays.
class GameHaptics {
 public:
  static void Light(float delta, const std::string& key = "");
  static void Medium();
  static void Heavy();
};

}  // namespace InkDojo
