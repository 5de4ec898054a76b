#pragma once

#include <string>

#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

// The game's own entries in the service layer's debug window: win the
// running stage at once, and jump to a typed level. Registered from the
// start hook, after the settings panel has built its window.
class Shortcut : public TrelvoBehaviour {
 public:
  static constexpr const char* WIN_LEVEL = "Win Level";
  static constexpr const char* GO_TO_LEVEL = "Go to level ...";

  // Stores `sLevel` as the level (at least 1), forgets the stage template
  // kept for a retry and enters Home again, which places a stage for the
  // unchanged map counter. Text that is not a whole number changes nothing.
  void GoToLevel(const std::string& sLevel);

 protected:
  void Start() override;
};

}  // namespace InkDojo
