#pragma once

namespace Engine {

// Registers the world-rendering component types by name (Camera,
// SpriteRenderer, SortingGroup), so scenes and prefabs can create them.
// Called by the engine's registration.
void RegisterRenderComponents();

}  // namespace Engine
