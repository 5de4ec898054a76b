#pragma once

namespace Engine {

// Registers the UI's component types (and RectTransform) by name, so that
// scenes and prefabs can create them. Called by the engine's registration.
void RegisterUIComponents();

}  // namespace Engine
