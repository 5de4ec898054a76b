#pragma once

#include <concepts>
#include <memory>

#include "Core/Component.h"
#include "Core/GameObject.h"
#include "Core/Prefab.h"
#include "Core/Quaternion.h"
#include "Core/Vector3.h"

namespace Engine {

class Transform;
class RemapTable;

// Clones a prefab asset or a live object tree into the active scene (or
// under `parent`). The Awake and OnEnable hooks of the clone's active
// components run inside the call, as one batch: every Awake in ascending hook
// order, then every OnEnable. Fields come from the prefab's JSON or, for a
// live original, from the original's reflected fields: references into the
// cloned tree point at the clones, references outside it stay as they were.
// Only registered component types are cloned; others are logged and skipped.
//
// Placement: with only a parent, the clone keeps the original's local
// position, rotation and scale under it; without a parent, a clone of a live
// object keeps the original's world position and rotation; with a position
// and rotation, those are the clone's world placement. Returns nullptr (and
// logs) when the original is missing.
class Instantiator {
 public:
  static GameObject* Clone(const Prefab* prefab, Transform* parent, const Vector3* position,
                           const Quaternion* rotation);
  static GameObject* Clone(const GameObject* original, Transform* parent, bool keepWorld, const Vector3* position,
                           const Quaternion* rotation, const Component* find = nullptr, Component** found = nullptr);
};

inline GameObject* Instantiate(const Prefab& prefab) { return Instantiator::Clone(&prefab, nullptr, nullptr, nullptr); }
inline GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  return Instantiator::Clone(&prefab, parent, nullptr, nullptr);
}
inline GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
  return Instantiator::Clone(&prefab, parent, &position, &rotation);
}
inline GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab) {
  return Instantiator::Clone(prefab.get(), nullptr, nullptr, nullptr);
}
inline GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
  return Instantiator::Clone(prefab.get(), parent, nullptr, nullptr);
}
inline GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
  return Instantiator::Clone(prefab.get(), parent, &position, &rotation);
}

inline GameObject* Instantiate(const GameObject* original) {
  return Instantiator::Clone(original, nullptr, true, nullptr, nullptr);
}
inline GameObject* Instantiate(const GameObject* original, Transform* parent) {
  return Instantiator::Clone(original, parent, false, nullptr, nullptr);
}
inline GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
  return Instantiator::Clone(original, parent, false, &position, &rotation);
}

// Clones the component's whole game object and returns the clone's
// counterpart of `original`.
template <class T>
requires std::derived_from<T, Component> T* Instantiate(const T* original) {
  Component* found = nullptr;
  Instantiator::Clone(original ? original->gameObject() : nullptr, nullptr, true, nullptr, nullptr, original, &found);
  return dynamic_cast<T*>(found);
}
template <class T>
requires std::derived_from<T, Component> T* Instantiate(const T* original, Transform* parent) {
  Component* found = nullptr;
  Instantiator::Clone(original ? original->gameObject() : nullptr, parent, false, nullptr, nullptr, original, &found);
  return dynamic_cast<T*>(found);
}
template <class T>
requires std::derived_from<T, Component> T* Instantiate(const T* original, Vector3 position, Quaternion rotation,
                                                        Transform* parent = nullptr) {
  Component* found = nullptr;
  Instantiator::Clone(original ? original->gameObject() : nullptr, parent, false, &position, &rotation, original,
                      &found);
  return dynamic_cast<T*>(found);
}

// A prefab's clone as its root component T (nullptr when the root has none).
template <class T>
requires std::derived_from<T, Component> T* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
  GameObject* go = Instantiate(prefab, parent);
  return go ? go->GetComponent<T>() : nullptr;
}
template <class T>
requires std::derived_from<T, Component> T* Instantiate(const std::shared_ptr<Prefab>& prefab,
                                                        Transform* parent = nullptr) {
  GameObject* go = Instantiate(prefab, parent);
  return go ? go->GetComponent<T>() : nullptr;
}
template <class T>
requires std::derived_from<T, Component> T* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                                        Transform* parent = nullptr) {
  GameObject* go = Instantiate(prefab, position, rotation, parent);
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace Engine
