#pragma once

#include <memory>
#include <string>

namespace Trelvo::Corvane {

class TrelvoConfig;

// Start-up of the service layer: before the first scene loads, the hub's
// template is cloned and kept across scene loads.
class TrelvoBootstrapper {
 public:
  static constexpr const char* HOOK_NAME = "TrelvoBootstrapper";

  // Does nothing while a hub is alive.
  static void ExecuteTrelvoManager();
  // The same with a configuration of the caller's (tests, tools).
  static void ExecuteTrelvoManager(std::shared_ptr<TrelvoConfig> config);
  // Makes the engine run ExecuteTrelvoManager before its first scene.
  static void Register();

  // The configuration asset's file under the resource folder beside the
  // program.
  static std::string ConfigPath();
};

}  // namespace Trelvo::Corvane
