#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "Core/Component.h"
#include "Core/Transform.h"

namespace Engine {

// Component types by name, so prefabs, scenes and clones can create them.
//
// Registration is explicit, never a static initialiser: a static library
// drops object files nothing references, and their initialisers with them.
// Each layer has one registration function that lists its types and that
// its start-up (and its tests) call before loading content:
//
//   void RegisterGameComponents() {
//     ComponentRegistry::Register<EnemyBehaviour>("EnemyBehaviour");
//     ...
//   }
//
// The engine's own types are registered by RegisterEngineComponents, which
// every EngineLoop calls. Registering a name again replaces it.
class ComponentRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();

  template <class T>
  static void Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T>,
                  "Register components here; transforms go through RegisterTransform");
    static_assert(std::is_default_constructible_v<T>);
    Add(std::move(name), typeid(T), &Make<T>, false);
  }
  // A transform type prefabs can ask for with a key named after it, first
  // letter lower case: RegisterTransform<RectTransform>("RectTransform")
  // lets an object say "rectTransform": { ... } instead of "transform".
  template <class T>
  static void RegisterTransform(std::string name) {
    static_assert(std::is_base_of_v<Transform, T>);
    static_assert(std::is_default_constructible_v<T>);
    Add(std::move(name), typeid(T), &Make<T>, true);
  }

  // A new component of the registered type `name`; nullptr when unknown or
  // when `name` is a transform type.
  static std::unique_ptr<Component> Create(std::string_view name);
  // A new component of the same registered type as `original`.
  static std::unique_ptr<Component> CreateLike(const Component& original);
  // A new transform for the prefab key `key` ("transform", "rectTransform");
  // nullptr when no transform type answers to it.
  static std::unique_ptr<Transform> CreateTransformForKey(std::string_view key);
  static bool IsTransformKey(std::string_view key);

  static bool IsRegistered(std::string_view name);
  // The registered name of a type; empty when it has none.
  static const std::string& NameOf(const std::type_info& type);
  static std::vector<std::string> Names();
  // A readable name for any type, registered or not ("EnemyBehaviour").
  static std::string DisplayName(const Component& c);

 private:
  template <class T>
  static std::unique_ptr<Component> Make() {
    return std::make_unique<T>();
  }
  static void Add(std::string name, const std::type_info& type, Factory factory, bool isTransform);
};

}  // namespace Engine
