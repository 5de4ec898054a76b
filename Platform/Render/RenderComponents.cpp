#include "Render/RenderComponents.h"

#include "Core/ComponentRegistry.h"
#include "Render/Camera.h"
#include "Render/SortingGroup.h"
#include "Render/SpriteRenderer.h"

namespace Engine {

void RegisterRenderComponents() {
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<SortingGroup>("SortingGroup");
}

}  // namespace Engine
