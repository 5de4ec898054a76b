#pragma once

namespace Engine {

// Registers AudioSource and AudioListener with the ComponentRegistry and the
// AudioClip loader (.wav, .ogg) with Resources. Called from
// RegisterEngineComponents; calling it again is harmless.
void RegisterAudioComponents();

}  // namespace Engine
