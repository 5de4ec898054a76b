#include "TrelvoBootstrapper.h"

#include <unistd.h>

#include <filesystem>

#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Core/SceneManager.h"
#include "Resources/Resources.h"
#include "TrelvoConfig.h"
#include "TrelvoManager.h"
#include "TrelvoManagerTemplate.h"

namespace Trelvo::Corvane {

std::string TrelvoBootstrapper::ConfigPath() {
  namespace fs = std::filesystem;
  std::string file = std::string(TrelvoConfig::RESOURCE_PATH) + ".asset.json";
  std::error_code ec;
  // The resource root every other asset is read from comes first.
  fs::path inRoot = fs::path(Engine::Resources::Root()) / file;
  if (fs::exists(inRoot, ec)) return inRoot.string();
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = exe.parent_path() / "Resources" / file;
    if (fs::exists(beside, ec)) return beside.string();
  }
  return (fs::path("Resources") / file).string();
}

void TrelvoBootstrapper::ExecuteTrelvoManager() {
  if (TrelvoManager::instance()) return;
  ExecuteTrelvoManager(TrelvoConfig::LoadFile(ConfigPath()));
}

void TrelvoBootstrapper::ExecuteTrelvoManager(std::shared_ptr<TrelvoConfig> config) {
  if (TrelvoManager::instance()) return;
  Engine::Ref<Engine::GameObject> clone = TrelvoManagerTemplate::Instantiate(std::move(config));
  if (auto* loop = Engine::EngineLoop::Current(); loop && clone) loop->scenes().DontDestroyOnLoad(clone.Get());
}

void TrelvoBootstrapper::Register() {
  Engine::SceneManager::AddBeforeFirstSceneLoad(HOOK_NAME, [] { ExecuteTrelvoManager(); });
}

}  // namespace Trelvo::Corvane
