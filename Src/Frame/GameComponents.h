#pragma once

namespace InkDojo {

// Registers the game's component types with the engine's registry, so scenes
// and templates can name them. The program and the game's tests call it
// before loading content; calling it again is harmless.
void RegisterGameComponents();

}  // namespace InkDojo
