#include "Core/PrefabBuilder.h"

#include <algorithm>

#include "App/Debug.h"
#include "Core/Behaviour.h"
#include "Core/ComponentRegistry.h"
#include "Core/GameObject.h"
#include "Core/JsonReader.h"
#include "Core/Prefab.h"
#include "Core/Transform.h"
#include "Resources/Resources.h"

namespace Engine {

namespace {

void ContentError(std::string_view file, std::string_view path, std::string_view message) {
  Debug::LogError(fmt::format("{}: {}: {}", file, path.empty() ? std::string_view("/") : path, message));
}

// Appends "/key" to `path` for the lifetime of the scope.
struct PathPush {
  PathPush(std::string& path, std::string_view key) : _path(path), _size(path.size()) {
    _path += '/';
    _path += key;
  }
  PathPush(std::string& path, size_t index) : _path(path), _size(path.size()) {
    _path += '/';
    _path += std::to_string(index);
  }
  ~PathPush() { _path.resize(_size); }
  std::string& _path;
  size_t _size;
};

bool IsNodeKey(std::string_view key) {
  return key == "name" || key == "active" || key == "components" || key == "children" ||
         ComponentRegistry::IsTransformKey(key);
}

}  // namespace

PrefabBuilder::PrefabBuilder() = default;
PrefabBuilder::~PrefabBuilder() = default;

std::string_view PrefabBuilder::Keep(std::string_view file) {
  for (const auto& f : _files)
    if (f == file) return f;
  return _files.emplace_back(file);
}

GameObject* PrefabBuilder::Build(const Prefab& prefab, Transform* parent) {
  std::string path = Resources::PathOf(&prefab);
  if (!path.empty()) _prefabStack.push_back(path);
  GameObject* go = Build(prefab.root, prefab.file, {}, parent, prefab.name);
  if (!path.empty()) _prefabStack.pop_back();
  return go;
}

GameObject* PrefabBuilder::Build(const Json& node, std::string_view file, std::string_view jsonPath, Transform* parent,
                                 std::string_view fallbackName) {
  std::string path(jsonPath);
  return BuildNode(node, Keep(file), path, parent, nullptr, fallbackName);
}

GameObject* PrefabBuilder::BuildNode(const Json& node, std::string_view file, std::string& path, Transform* parent,
                                     GameObject* treeRoot, std::string_view fallbackName) {
  if (!node.is_object()) {
    ContentError(file, path, fmt::format("expected an object, got {}", node.type_name()));
    return nullptr;
  }
  const auto& members = node.get_ref<const Json::object_t&>();
  if (auto it = std::find_if(members.begin(), members.end(), [](const auto& m) { return m.first == "prefab"; });
      it != members.end())
    return BuildNested(node, it->second, file, path, parent);

  // The transform: "transform", or the key of a registered derived type.
  const Json* transformFields = nullptr;
  std::string_view transformKey;
  std::unique_ptr<Transform> transform;
  for (const auto& [key, value] : members) {
    if (!ComponentRegistry::IsTransformKey(key)) continue;
    if (transformFields) {
      PathPush p(path, key);
      ContentError(file, path, fmt::format("a second transform ('{}' after '{}') is ignored", key, transformKey));
      continue;
    }
    transformFields = &value;
    transformKey = key;
    transform = ComponentRegistry::CreateTransformForKey(key);
  }

  std::string name(fallbackName.empty() ? std::string_view("GameObject") : fallbackName);
  for (const auto& [key, value] : members) {
    if (IsNodeKey(key)) {
      if (key == "name") {
        if (value.is_string())
          name = value.get<std::string>();
        else {
          PathPush p(path, key);
          ContentError(file, path, fmt::format("expected a string, got {}", value.type_name()));
        }
      }
      continue;
    }
    PathPush p(path, key);
    ContentError(file, path, fmt::format("unknown field '{}' of an object", key));
  }

  GameObject* go = GameObject::CreateWithTransform(std::move(name), parent, std::move(transform));
  if (!go) return nullptr;
  if (!treeRoot) treeRoot = go;

  if (transformFields) {
    PathPush p(path, transformKey);
    ReadTransform(go, *transformFields, file, path, go->transform()->TypeName());
  }

  if (const Json* comps = JsonReader::FindMemberOf(node, "components")) {
    PathPush p(path, "components");
    if (!comps->is_array()) {
      ContentError(file, path, fmt::format("expected an array, got {}", comps->type_name()));
    } else {
      for (size_t i = 0; i < comps->size(); ++i) {
        const Json& cj = (*comps)[i];
        PathPush pi(path, i);
        const Json* type = cj.is_object() ? JsonReader::FindMemberOf(cj, "type") : nullptr;
        if (!type || !type->is_string()) {
          ContentError(file, path, "a component needs a \"type\" name");
          continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        std::unique_ptr<Component> c = ComponentRegistry::Create(typeName);
        if (!c) {
          ContentError(file, path, fmt::format("unknown component type '{}'", typeName));
          continue;
        }
        Component* added = go->AttachComponent(std::move(c));
        if (const Json* enabled = JsonReader::FindMemberOf(cj, "enabled")) {
          auto* b = dynamic_cast<Behaviour*>(added);
          if (!enabled->is_boolean() || !b) {
            PathPush pe(path, "enabled");
            ContentError(file, path,
                         b ? fmt::format("expected a boolean, got {}", enabled->type_name())
                           : fmt::format("{} cannot be disabled", typeName));
          } else {
            b->SetEnabled(enabled->get<bool>());
          }
        }
        _pending.push_back(Pending{added, &cj, file, path, treeRoot, typeName});
      }
    }
  }

  if (const Json* children = JsonReader::FindMemberOf(node, "children")) {
    PathPush p(path, "children");
    if (!children->is_array()) {
      ContentError(file, path, fmt::format("expected an array, got {}", children->type_name()));
    } else {
      for (size_t i = 0; i < children->size(); ++i) {
        PathPush pi(path, i);
        BuildNode((*children)[i], file, path, go->transform(), treeRoot, {});
      }
    }
  }

  if (const Json* active = JsonReader::FindMemberOf(node, "active")) {
    if (active->is_boolean()) {
      go->SetActive(active->get<bool>());
    } else {
      PathPush p(path, "active");
      ContentError(file, path, fmt::format("expected a boolean, got {}", active->type_name()));
    }
  }
  return go;
}

GameObject* PrefabBuilder::BuildNested(const Json& node, const Json& prefabPath, std::string_view file,
                                       std::string& path, Transform* parent) {
  if (!prefabPath.is_string()) {
    PathPush p(path, "prefab");
    ContentError(file, path, fmt::format("expected a prefab path, got {}", prefabPath.type_name()));
    return nullptr;
  }
  const std::string& assetPath = prefabPath.get_ref<const std::string&>();
  if (std::find(_prefabStack.begin(), _prefabStack.end(), assetPath) != _prefabStack.end()) {
    PathPush p(path, "prefab");
    ContentError(file, path, fmt::format("prefab '{}' contains itself; not nested again", assetPath));
    return nullptr;
  }
  std::shared_ptr<Prefab> prefab = Resources::TryLoad<Prefab>(assetPath);
  if (!prefab) {
    PathPush p(path, "prefab");
    ContentError(file, path, fmt::format("prefab '{}' not found", assetPath));
    return nullptr;
  }
  _nested.push_back(prefab);
  _prefabStack.push_back(assetPath);
  std::string innerPath;
  GameObject* go = BuildNode(prefab->root, Keep(prefab->file), innerPath, parent, nullptr, prefab->name);
  _prefabStack.pop_back();
  if (!go) return nullptr;

  // Overrides of the nested root.
  for (const auto& [key, value] : node.get_ref<const Json::object_t&>()) {
    if (key == "prefab") continue;
    PathPush p(path, key);
    if (key == "name") {
      if (value.is_string())
        go->name = value.get<std::string>();
      else
        ContentError(file, path, fmt::format("expected a string, got {}", value.type_name()));
    } else if (key == "active") {
      if (value.is_boolean())
        go->SetActive(value.get<bool>());
      else
        ContentError(file, path, fmt::format("expected a boolean, got {}", value.type_name()));
    } else if (ComponentRegistry::IsTransformKey(key)) {
      ReadTransform(go, value, file, path, go->transform()->TypeName());
    } else {
      ContentError(file, path, fmt::format("unknown field '{}' of a nested prefab", key));
    }
  }
  return go;
}

void PrefabBuilder::ReadTransform(GameObject* go, const Json& fields, std::string_view file, const std::string& path,
                                  std::string_view typeName) {
  JsonReader reader(file, go);
  reader.SetPrefix(path);
  reader.ReadObject(fields, *go->transform(), typeName);
}

void PrefabBuilder::ReadFields() {
  JsonReader reader;
  for (const Pending& p : _pending) {
    if (!p.component->IsAlive()) continue;
    reader.SetFile(p.file);
    reader.SetPrefix(p.path);
    reader.SetRoot(p.root);
    reader.ReadObject(*p.json, *p.component, p.type, {"type", "enabled"});
  }
  _pending.clear();
}

}  // namespace Engine
