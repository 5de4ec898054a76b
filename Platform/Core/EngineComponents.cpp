#include "Core/EngineComponents.h"

#include "Core/ComponentRegistry.h"
#include "Core/Transform.h"
#include "Render/RenderComponents.h"
#include "Sdl/SdlAssetLoaders.h"

namespace Engine {

void RegisterEngineComponents() {
  ComponentRegistry::RegisterTransform<Transform>("Transform");
  RegisterRenderComponents();
  RegisterSdlAssetLoaders();
}

}  // namespace Engine
