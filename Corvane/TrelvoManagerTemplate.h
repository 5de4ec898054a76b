#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/GameObject.h"
#include "Core/Ref.h"

namespace Trelvo::Corvane {

class TrelvoConfig;

// The hub's template, "TrelvoManager": one object carrying the hub and the
// services, with the attribution backend on an inactive child. It mirrors
// Resources/TrelvoManager.prefab.json and builds the same tree in code until
// prefabs load from their files; the services wake in one batch, in hook
// order, like any clone.
class TrelvoManagerTemplate {
 public:
  // Empty when the clone destroyed itself (a hub was already alive).
  static Engine::Ref<Engine::GameObject> Instantiate(std::shared_ptr<TrelvoConfig> config);
  // The component types on the template's root, in order.
  static std::vector<std::string> RootComponentTypes();
};

}  // namespace Trelvo::Corvane
