#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Core/Component.h"
#include "Core/Object.h"
#include "Core/Ref.h"

namespace Engine {

class Scene;
class Transform;

// An object in a scene: a name, an active flag, a transform and components.
// Its scene (for a root) or its parent owns it; it owns its components and
// its children. Create one with GameObject::Create, never with new.
class GameObject final : public Object {
 public:
  // Creates an active object under `parent`, or as a root of the active scene.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // As Create, with a transform of a derived type (a RectTransform for UI).
  template <class TTransform>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
    return CreateWithTransform(std::move(name), parent, std::make_unique<TTransform>());
  }
  static GameObject* CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> transform);

  ~GameObject() override;

  Transform* transform() const { return _transform; }
  Scene* scene() const { return _scene; }
  GameObject* parent() const { return _parent; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  // OnDisable of every enabled component below on false (and routines stop);
  // Awake the first time and OnEnable on true.
  void SetActive(bool value);

  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  // Adds an already constructed component (the loaders use this).
  Component* AttachComponent(std::unique_ptr<Component> component);
  // Counts the components ever attached: a lookup that found nothing stays
  // right until this moves.
  uint64_t componentsAttached() const { return _componentsAttached; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
    return out;
  }
  // Depth first: this object, then each child in sibling order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : _children)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This object, then its parent, up to the root.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->_parent)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }

  // Path of names from the scene root, "Canvas/Menu/bPlay".
  std::string Path() const;

 protected:
  void DestroyNow() override;

 private:
  friend class Transform;
  friend class SceneManager;
  friend class Lifecycle;
  friend class Scene;
  friend class Component;
  GameObject(std::string name, std::unique_ptr<Transform> transform);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
    for (const auto& child : _children) child->CollectInChildren(out, includeInactive);
  }

  // Recomputes activeInHierarchy below this object; collects the objects
  // whose state flipped.
  void RefreshActive(std::vector<GameObject*>& flipped);
  void SetSceneRecursive(Scene* scene);

  std::vector<std::unique_ptr<Component>> _components;  // [0] is the transform
  uint64_t _componentsAttached = 0;
  std::vector<std::unique_ptr<GameObject>> _children;
  Transform* _transform = nullptr;
  GameObject* _parent = nullptr;
  Scene* _scene = nullptr;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroying = false;
  bool _inCreation = false;  // built by a loader; hooks wait for its batch
};

template <class T>
T* Component::GetComponent() const {
  return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

}  // namespace Engine
