/*
 * Ties two component types to string names, and hands each asset matched by the .controller.json
 * suffix to AnimatorController::LoadFile with its full path, name and file.
 */
#include "Anim/AnimComponents.h"

#include "Anim/Animator.h"
#include "Anim/AnimatorController.h"
#include "Anim/ParticleSystem.h"
#include "Core/ComponentRegistry.h"
#include "Resources/Resources.h"

namespace Engine {

void RegisterAnimComponents() {
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  Resources::RegisterLoader<AnimatorController>("AnimatorController", {".controller.json"}, [](const AssetSource& src) {
    return AnimatorController::LoadFile(src.fullPath, src.name, src.file);
  });
}

}  // namespace Engine
