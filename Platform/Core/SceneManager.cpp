/*
 * Switches the active scene's content and keeps selected roots across the switch. LoadScene either
 * goes straight to LoadNow or records a name in `_pending`, which RunPendingLoad later hands to
 * LoadNow. LoadNow runs the first-load hooks, empties the active scene and calls the installed
 * builder, with `_building` set throughout so that a load requested meanwhile waits.
 */
#include "Core/SceneManager.h"

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Transform.h"

namespace Engine {

namespace {
// A function-local static is constructed on first use, so hooks can be registered during static
// initialisation, whatever order the source files are initialised in.
std::vector<std::pair<std::string, std::function<void()>>>& BeforeFirstHooks() {
  static std::vector<std::pair<std::string, std::function<void()>>> hooks;
  return hooks;
}
}  // namespace

SceneManager::SceneManager()
    : _active(std::make_unique<Scene>("Untitled")), _persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() { Shutdown(); }

void SceneManager::Shutdown() {
  if (_active) _active->DestroyAll();
  if (_persistent) _persistent->DestroyAll();
}

void SceneManager::AddBeforeFirstSceneLoad(std::string name, std::function<void()> hook) {
  auto& hooks = BeforeFirstHooks();
  for (auto& [n, h] : hooks)
    if (n == name) {
      // Registering a name again replaces its hook but keeps its place in the running order.
      h = std::move(hook);
      return;
    }
  hooks.emplace_back(std::move(name), std::move(hook));
}

void SceneManager::RunBeforeFirstSceneLoadOnce() {
  if (_ranBeforeFirst) return;
  // Set before the hooks run, so a hook that leads back here does not start them again.
  _ranBeforeFirst = true;
  // Iterates over a copy, because a hook that registers another would otherwise invalidate the
  // loop.
  auto hooks = BeforeFirstHooks();
  for (auto& [n, h] : hooks)
    if (h) h();
}

void SceneManager::UnloadActive() {
  if (_active) _active->DestroyAll();
}

void SceneManager::NewScene(const std::string& name) {
  UnloadActive();
  // The Scene object is reused, so pointers from activeScene() stay valid across loads.
  _active->name = name;
}

bool SceneManager::LoadScene(const std::string& name) {
  if (!_deferLoads && !_building) return LoadNow(name);
  if (_pending && *_pending != name)
    Debug::LogWarning(
        fmt::format("Scene '{}' not loaded: '{}' was asked for later in the same frame", *_pending, name));
  _pending = name;
  return true;
}

void SceneManager::RunPendingLoad() {
  if (!_pending || _building) return;
  std::string name = std::move(*_pending);
  // Cleared before the load, so a request made while the scene builds is kept for a later turn.
  _pending.reset();
  LoadNow(name);
}

bool SceneManager::LoadNow(const std::string& name) {
  struct Building {
    bool& flag;
    explicit Building(bool& f) : flag(f) { flag = true; }
    ~Building() { flag = false; }
  } building(_building);
  RunBeforeFirstSceneLoadOnce();
  NewScene(name);
  bool built = false;
  if (!_builder)
    Debug::LogError(fmt::format("Scene '{}' not loaded: no scene loader is installed", name));
  else
    built = _builder(name, *_active);
  return built;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
  if (!go || !go->IsAlive()) return;
  if (go->parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects; moving its root instead", go);
    go = go->transform()->root()->gameObject();
  }
  Scene* from = go->scene();
  if (!from || from == _persistent.get()) return;
  for (auto it = from->_roots.begin(); it != from->_roots.end(); ++it)
    if (it->get() == go) {
      // Ownership is taken out first; erasing the entry while it still held the object would
      // delete it.
      auto owned = std::move(*it);
      from->_roots.erase(it);
      _persistent->_roots.push_back(std::move(owned));
      go->SetSceneRecursive(_persistent.get());
      return;
    }
}

}  // namespace Engine
