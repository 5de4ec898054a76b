#include "Core/EngineComponents.h"

#include "Anim/AnimComponents.h"
#include "Audio/AudioComponents.h"
#include "Core/ComponentRegistry.h"
#include "Core/Transform.h"

namespace Engine {

void RegisterEngineComponents() {
  ComponentRegistry::RegisterTransform<Transform>("Transform");
  RegisterAnimComponents();
  RegisterAudioComponents();
}

}  // namespace Engine
