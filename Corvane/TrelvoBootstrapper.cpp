/*
 * Loads the hub's template and instantiates it from a callback that runs before the first scene.
 * Register has to be called before that moment for the callback to take effect.
 */
#include "TrelvoBootstrapper.h"

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/Instantiator.h"
#include "Core/SceneManager.h"
#include "Resources/Resources.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

void TrelvoBootstrapper::ExecuteTrelvoManager() {
  if (TrelvoManager::instance()) return;
  auto prefab = Engine::Resources::Load<Engine::Prefab>(TrelvoManager::TEMPLATE_PATH);
  if (!prefab) {
    Engine::Debug::LogError("[Corvane] The service hub's template 'TrelvoManager' is missing; no services run");
    return;
  }
  Engine::GameObject* clone = Engine::Instantiate(prefab);  // empty when a hub was already there
  // Without a running loop there is no scene list to keep the clone in, so this step is skipped.
  if (auto* loop = Engine::EngineLoop::Current(); loop && clone) loop->scenes().DontDestroyOnLoad(clone);
}

void TrelvoBootstrapper::Register() {
  Engine::SceneManager::AddBeforeFirstSceneLoad(HOOK_NAME, [] { ExecuteTrelvoManager(); });
}

}  // namespace Trelvo::Corvane
