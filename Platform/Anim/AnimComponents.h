#pragma once

namespace Engine {

// Registers Animator and ParticleSystem with the ComponentRegistry and the
// AnimatorController loader (.controller.json) with Resources. Called from
// RegisterEngineComponents; calling it again is harmless.
void RegisterAnimComponents();

}  // namespace Engine
