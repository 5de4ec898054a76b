#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Json.h"

namespace Engine {

class Component;
class GameObject;
class Prefab;
class Transform;

// Builds object trees from their JSON description (prefabs and the objects
// of a scene). Building is two passes: first every object, transform and
// component of the batch is created, then the components' fields are read,
// so a reference may name any object of its tree, before or after it. The
// caller holds a Lifecycle::CreationScope around both passes, so no hook
// runs before every reference has resolved.
//
// Content errors (unknown component type, unknown field, wrong value type,
// unresolved reference, missing nested prefab) are logged once each as
// "<file>: <JSON path>: <what>" and the rest of the tree still loads.
class PrefabBuilder {
 public:
  PrefabBuilder();
  ~PrefabBuilder();
  PrefabBuilder(const PrefabBuilder&) = delete;
  PrefabBuilder& operator=(const PrefabBuilder&) = delete;

  // Builds the tree described by `node` under `parent` (a root of the active
  // scene when null). `file` and `jsonPath` locate `node` for messages;
  // `fallbackName` names the root when the JSON does not.
  GameObject* Build(const Json& node, std::string_view file, std::string_view jsonPath, Transform* parent,
                    std::string_view fallbackName = {});
  // Builds a prefab asset's tree.
  GameObject* Build(const Prefab& prefab, Transform* parent);
  // The second pass: reads the fields of every component built so far.
  void ReadFields();

 private:
  struct Pending {
    Component* component;
    const Json* json;
    std::string_view file;
    std::string path;
    GameObject* root;
    std::string_view type;
  };

  GameObject* BuildNode(const Json& node, std::string_view file, std::string& path, Transform* parent,
                        GameObject* treeRoot, std::string_view fallbackName);
  GameObject* BuildNested(const Json& node, const Json& prefabPath, std::string_view file, std::string& path,
                          Transform* parent);
  void ReadTransform(GameObject* go, const Json& fields, std::string_view file, const std::string& path,
                     std::string_view typeName);
  std::string_view Keep(std::string_view file);

  std::vector<Pending> _pending;
  std::vector<std::string> _prefabStack;               // nested prefabs being built, for cycles
  std::vector<std::shared_ptr<const Prefab>> _nested;  // their JSON outlives ReadFields
  std::deque<std::string> _files;                      // stable file names for messages
};

}  // namespace Engine
