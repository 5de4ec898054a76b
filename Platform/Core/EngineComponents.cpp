#include "Core/EngineComponents.h"

#include "Core/ComponentRegistry.h"
#include "Core/Transform.h"
#include "Render/RenderComponents.h"
#include "Sdl/SdlSpriteLoader.h"
#include "UI/UIComponents.h"

namespace Engine {

void RegisterEngineComponents() {
  ComponentRegistry::RegisterTransform<Transform>("Transform");
  RegisterUIComponents();
  RegisterRenderComponents();
  SdlSpriteLoader::RegisterWithResources();
}

}  // namespace Engine
