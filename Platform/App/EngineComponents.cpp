/*
 * Registers Transform directly, then lets the animation, audio, render, SDL asset and UI modules
 * add their own, one call each; EngineLoop's constructor runs this before SceneLoader::Install.
 */
#include "App/EngineComponents.h"

#include "Anim/AnimComponents.h"
#include "Audio/AudioComponents.h"
#include "Core/ComponentRegistry.h"
#include "Core/Transform.h"
#include "Render/RenderComponents.h"
#include "Sdl/SdlAssetLoaders.h"
#include "UI/UIComponents.h"

namespace Engine {

void RegisterEngineComponents() {
  ComponentRegistry::RegisterTransform<Transform>("Transform");
  RegisterAnimComponents();
  RegisterAudioComponents();
  RegisterRenderComponents();
  RegisterSdlAssetLoaders();
  RegisterUIComponents();
}

}  // namespace Engine
