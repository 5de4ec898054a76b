#pragma once

namespace Trelvo::Corvane {

// Start-up of the service layer: before the first scene loads, the hub's
// template "TrelvoManager" is cloned and kept across scene loads.
class TrelvoBootstrapper {
 public:
  static constexpr const char* HOOK_NAME = "TrelvoBootstrapper";

  // Does nothing while a hub is alive.
  static void ExecuteTrelvoManager();
  // Makes the engine run ExecuteTrelvoManager before its first scene.
  static void Register();
};

}  // namespace Trelvo::Corvane
