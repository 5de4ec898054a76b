#pragma once

namespace Engine {

// Registers the engine's component and transform types with the
// ComponentRegistry. Every EngineLoop calls it; calling it again is harmless.
// Engine folders that add component types list them here.
void RegisterEngineComponents();

}  // namespace Engine
