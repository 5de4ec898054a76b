#include "Core/EngineComponents.h"

#include "Core/ComponentRegistry.h"
#include "Core/Transform.h"
#include "UI/UIComponents.h"

namespace Engine {

void RegisterEngineComponents() {
  ComponentRegistry::RegisterTransform<Transform>("Transform");
  RegisterUIComponents();
}

}  // namespace Engine
