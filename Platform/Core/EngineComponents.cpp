/*
 * Registers the plain Transform itself and leaves animation, audio and UI types to one
 * registration function for each folder.
 */
#include "Core/EngineComponents.h"

#include "Anim/AnimComponents.h"
#include "Audio/AudioComponents.h"
#include "Core/ComponentRegistry.h"
#include "Core/Transform.h"
#include "UI/UIComponents.h"

namespace Engine {

void RegisterEngineComponents() {
  ComponentRegistry::RegisterTransform<Transform>("Transform");
  RegisterAnimComponents();
  RegisterAudioComponents();
  RegisterUIComponents();
}

}  // namespace Engine
