#pragma once

namespace Engine {

// Registers the engine's component and transform types with the
// ComponentRegistry. Every EngineLoop calls it; calling it again is harmless.
// Engine folders that add component types list them here, and asset loaders
// (Resources::RegisterLoader for sprites, clips, animation data) belong here
// too, so they exist before the first scene loads.
void RegisterEngineComponents();

}  // namespace Engine
