#pragma once

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Json.h"
#include "Core/Ref.h"

namespace Engine {

class Component;
class JsonReader;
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
// Using a prefab. An object written { "prefab": "Prefabs/UI/Button", ... }
// is a copy of that prefab's tree, changed by the members beside "prefab":
//
//   { "prefab": "Prefabs/UI/Button", "name": "bPlay", "active": true,
//     "rectTransform": { "anchoredPosition": [0, 330] },     // the root's transform: only what is named
//     "components": [ { "type": "AudioSource" } ],            // added to the root
//     "children": [ { "name": "Icon" } ],                     // added under the root
//     "overrides": [
//       { "path": "Label", "type": "Text", "text": "PLAY" },  // fields of a component of the copy
//       { "type": "Image", "color": "#C8372D" },               // no "path": the copy's root
//       { "path": "Label", "active": false, "children": [ ... ] } ] }
//
// An override with a "type" sets fields of the first live component of that
// type on the object at "path" (names below the copy's root, "A/B"), and may
// set "enabled". One without a "type" edits that object: "active", its
// transform, "components" and "children" to add, and "name" for the copy's
// root only (the prefab's own references find the other objects by name).
// Overrides apply in order, after the prefab's own values. A prefab file may itself be such an
// object (a variant): Prefabs/Boss.prefab.json can be { "prefab":
// "Prefabs/Enemy", "overrides": [...] }; its root is then named after its own
// file unless it sets "name". A prefab that uses itself, directly or not, is
// an error and is not built again.
//
// References. { "ref": "path" } names an object by the names on the way to
// it; with "component": "Type", one of its components.
//   - "/A/B" starts at the roots of the scene (objects outside this tree).
//   - "" is the root of the file the reference is written in: the prefab
//     file's root, or in a scene the top object of the tree it belongs to.
//   - "." is the object that holds the field; "./A" and "../A" start there
//     (".." is its parent) and look nowhere else.
//   - "A/B" is looked up from the object that holds the field, then from
//     each of its parents in turn, up to the root of the file the reference
//     is written in; the nearest match wins. So a menu's "bPlay" finds its
//     own button wherever the menu sits, and the menu can move into a prefab
//     of its own without rewriting it, while paths from the file's root
//     ("MenuHome/bPlay" written in the Canvas tree) keep working.
// A prefab's own references never look outside its root. References in the
// members beside "prefab" (added components and children, overrides) are
// written in the outer file, so their lookup climbs from the object they are
// set on, through the copy, up to the outer file's root.
//
// Content errors (unknown component type, unknown field, wrong value type,
// unresolved reference, missing nested prefab, an override whose path or
// type is not in the prefab) are logged once each as
// "<file>: <JSON pointer>: <what>" and the rest of the tree still loads.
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
  // The second pass: reads the fields of every component built so far. A
  // component destroyed in between is skipped.
  void ReadFields();

 private:
  struct Pending {
    Ref<Component> component;
    const Json* json;
    std::string_view file;
    size_t pathAt, pathSize;  // in _paths
    size_t scopeAt;           // in _scopes: the root of the file the fields are written in
    std::string_view type;
    bool isOverride;
  };

  GameObject* BuildNode(const Json& node, std::string_view file, std::string& path, Transform* parent,
                        GameObject* scope, std::string_view fallbackName);
  GameObject* BuildInstance(const Json& node, const Json& prefabPath, std::string_view file, std::string& path,
                            Transform* parent, GameObject* scope, std::string_view fallbackName);
  void AddComponents(GameObject* go, const Json& comps, std::string_view file, std::string& path, GameObject* scope);
  void AddChildren(GameObject* go, const Json& children, std::string_view file, std::string& path, GameObject* scope);
  void ApplyOverride(GameObject* instance, const Json& entry, std::string_view file, std::string& path,
                     GameObject* scope, std::string_view prefabPath);
  void SetEnabled(Component* c, const Json& enabled, std::string_view typeName, std::string_view file,
                  std::string& path);
  void Queue(Component* c, const Json& fields, std::string_view file, const std::string& path, GameObject* scope,
             std::string_view typeName, bool isOverride);
  void ReadTransform(GameObject* go, const Json& fields, std::string_view file, const std::string& path,
                     std::string_view typeName);
  std::string_view Keep(std::string_view file);

  // Deeper trees are content errors, not a reason to run out of stack.
  static constexpr int MAX_DEPTH = 200;

  std::vector<Pending> _pending;
  std::vector<Ref<GameObject>> _scopes;
  int _depth = 0;
  std::vector<std::string> _prefabStack;               // nested prefabs being built, for cycles
  std::vector<std::shared_ptr<const Prefab>> _nested;  // their JSON outlives ReadFields
  std::deque<std::string> _files;                      // stable file names for messages
  std::string _paths;                                  // JSON paths of the pending components
  std::unique_ptr<JsonReader> _reader;
};

}  // namespace Engine
