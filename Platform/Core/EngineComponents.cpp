#include "Core/EngineComponents.h"

#include "Core/ComponentRegistry.h"
#include "Core/Transform.h"

namespace Engine {

void RegisterEngineComponents() { ComponentRegistry::RegisterTransform<Transform>("Transform"); }

}  // namespace Engine
