#pragma once

namespace Engine {

// Registers the render layer's components (Camera, SpriteRenderer,
// SortingGroup) with the ComponentRegistry; called with the engine's own.
void RegisterRenderComponents();

}  // namespace Engine
