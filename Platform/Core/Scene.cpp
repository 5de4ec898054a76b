/*
 * Tears a scene down root by root from the back, and resolves slash-separated paths against its
 * roots.
 */
#include "Core/Scene.h"

#include "Core/GameObject.h"
#include "Core/Transform.h"

namespace Engine {

Scene::~Scene() { DestroyAll(); }

void Scene::DestroyAll() {
  while (!_roots.empty()) {
    GameObject* last = _roots.back().get();
    Object::DestroyImmediate(last);
    // A root that refused to go would loop forever; drop it without hooks.
    if (!_roots.empty() && _roots.back().get() == last) _roots.pop_back();
  }
}

GameObject* Scene::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (const auto& root : _roots) {
    // A root without the rest of the path does not end the search: with two roots named "A", "A/B"
    // can still be found under the second.
    if (root->name != first) continue;
    if (slash == std::string::npos) return root.get();
    if (Transform* t = root->transform()->Find(std::string_view(path).substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

}  // namespace Engine
