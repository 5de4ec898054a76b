/*
 * Turns prefab and scene JSON into live objects in two passes. BuildNode makes an object with its
 * transform, components and children, and hands a node with a "prefab" member to BuildInstance,
 * which builds the copy through BuildNode again and then changes it. Transforms, names and flags
 * are set on the way; component fields are only queued, as pointers into the JSON, and ReadFields
 * reads them later in queue order. The JSON must stay alive until then. The scope passed down is
 * the root object of the file a node is written in.
 */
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
  // Remembers the length before the push, so undoing it is a cut back to that length: "/children"
  // with index 2 becomes "/children/2" and then "/children" again. Pushes on one string must end
  // in reverse order, as nested scopes do.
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

// The members BuildNode handles itself; others are reported as unknown. "prefab" is not listed
// because such a node has gone to BuildInstance before this check.
bool IsNodeKey(std::string_view key) {
  return key == "name" || key == "active" || key == "components" || key == "children" ||
         ComponentRegistry::IsTransformKey(key);
}

// The live object at `path` ("A/B") below `root`; nullptr when there is none.
GameObject* FindBelow(GameObject* root, std::string_view path) {
  // An empty path gives `root` itself, and empty parts are skipped, so "/A//B" equals "A/B". Among
  // siblings of one name the first live one is taken, with no going back if the rest of the path
  // is missing below it.
  GameObject* at = root;
  while (at && !path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    GameObject* next = nullptr;
    for (const auto& child : at->Children())
      if (child->IsAlive() && child->name == part) {
        next = child.get();
        break;
      }
    at = next;
  }
  return at;
}

Component* FindComponentOfType(GameObject* go, std::string_view typeName) {
  for (const auto& c : go->Components())
    if (c->IsAlive() && c->TypeName() == typeName) return c.get();
  return nullptr;
}

}  // namespace

// Room for a small template's components: most clones (hit texts, dots,
// coins) need no more, and a first block above a kilobyte would make the
// allocator sweep its fast lists on every clone.
PrefabBuilder::PrefabBuilder() : _reader(std::make_unique<JsonReader>()) { _pending.reserve(8); }
// Defined here because the header only declares JsonReader, and unique_ptr needs the full type to
// delete it.
PrefabBuilder::~PrefabBuilder() = default;

// Pending entries hold views of these names, so the strings must not move: a deque leaves its
// elements in place when it grows at the end, where a vector could move them and break the views.
std::string_view PrefabBuilder::Keep(std::string_view file) {
  for (const auto& f : _files)
    if (f == file) return f;
  return _files.emplace_back(file);
}

// The asset's path goes on the stack first, so a use of the same prefab inside its own tree is
// caught. `prefab` is not kept alive here as nested ones are: the caller must hold it until
// ReadFields.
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
  path.reserve(128);
  return BuildNode(node, Keep(file), path, parent, nullptr, fallbackName);
}

GameObject* PrefabBuilder::BuildNode(const Json& node, std::string_view file, std::string& path, Transform* parent,
                                     GameObject* scope, std::string_view fallbackName) {
  // Takes the level back on every way out. The count runs on through nested prefabs, and a prefab
  // use takes two levels, one for the node and one for the prefab's root.
  struct Depth {
    explicit Depth(int& d) : _d(++d) {}
    ~Depth() { --_d; }
    int& _d;
  } depth(_depth);
  if (_depth > MAX_DEPTH) {
    ContentError(file, path, fmt::format("objects nested deeper than {} levels are skipped", MAX_DEPTH));
    return nullptr;
  }
  if (!node.is_object()) {
    ContentError(file, path, fmt::format("expected an object, got {}", node.type_name()));
    return nullptr;
  }
  const auto& members = node.get_ref<const Json::object_t&>();
  if (auto it = std::find_if(members.begin(), members.end(), [](const auto& m) { return m.first == "prefab"; });
      it != members.end())
    return BuildInstance(node, it->second, file, path, parent, scope, fallbackName);

  // The transform: "transform", or the key of a registered derived type.
  const Json* transformFields = nullptr;
  std::string_view transformKey;
  std::unique_ptr<Transform> transform;
  // The transform is made before the object, which takes it over on creation. The first transform
  // key in member order wins; later ones are only logged.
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
  // No scope from the caller means this object is the root of its file. It is set before
  // components are added, since they are queued with it.
  if (!scope) scope = go;

  // Transform fields are read at once, not queued, so they are in place before a prefab use writes
  // its own values on top.
  if (transformFields) {
    PathPush p(path, transformKey);
    ReadTransform(go, *transformFields, file, path, go->transform()->TypeName());
  }
  if (const Json* comps = JsonReader::FindMemberOf(node, "components")) AddComponents(go, *comps, file, path, scope);
  if (const Json* children = JsonReader::FindMemberOf(node, "children")) AddChildren(go, *children, file, path, scope);

  // Comes last, so SetActive is called with the components and children already attached.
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

void PrefabBuilder::AddComponents(GameObject* go, const Json& comps, std::string_view file, std::string& path,
                                  GameObject* scope) {
  PathPush p(path, "components");
  if (!comps.is_array()) {
    ContentError(file, path, fmt::format("expected an array, got {}", comps.type_name()));
    return;
  }
  for (size_t i = 0; i < comps.size(); ++i) {
    const Json& cj = comps[i];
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
    // "enabled" is applied now, since ReadFields leaves it out of the queued fields.
    if (const Json* enabled = JsonReader::FindMemberOf(cj, "enabled"))
      SetEnabled(added, *enabled, typeName, file, path);
    Queue(added, cj, file, path, scope, typeName, false);
  }
}

void PrefabBuilder::AddChildren(GameObject* go, const Json& children, std::string_view file, std::string& path,
                                GameObject* scope) {
  PathPush p(path, "children");
  if (!children.is_array()) {
    ContentError(file, path, fmt::format("expected an array, got {}", children.type_name()));
    return;
  }
  for (size_t i = 0; i < children.size(); ++i) {
    PathPush pi(path, i);
    // A child that fails does not stop its siblings. With no fallback name, an unnamed plain child
    // is called "GameObject", while a prefab use keeps the name its prefab gave.
    BuildNode(children[i], file, path, go->transform(), scope, {});
  }
}

void PrefabBuilder::SetEnabled(Component* c, const Json& enabled, std::string_view typeName, std::string_view file,
                               std::string& path) {
  Behaviour* b = c->AsBehaviour();
  // A component that is not a Behaviour has no such switch, so even `true` is reported for it.
  if (!enabled.is_boolean() || !b) {
    PathPush pe(path, "enabled");
    ContentError(file, path,
                 b ? fmt::format("expected a boolean, got {}", enabled.type_name())
                   : fmt::format("{} cannot be disabled", typeName));
    return;
  }
  b->SetEnabled(enabled.get<bool>());
}

void PrefabBuilder::Queue(Component* c, const Json& fields, std::string_view file, const std::string& path,
                          GameObject* scope, std::string_view typeName, bool isOverride) {
  // Consecutive components mostly share their file, so its root is kept once.
  if (_scopes.empty() || _scopes.back().Get() != scope) _scopes.emplace_back(scope);
  // Paths are stored end to end in one string and found by offset, as a view would break when the
  // string grows. With only "/components/0" in it, the next entry gets pathAt 13. The offset is
  // taken before the path is appended.
  _pending.push_back(
      Pending{Ref<Component>(c), &fields, file, _paths.size(), path.size(), _scopes.size() - 1, typeName, isOverride});
  _paths += path;
}

GameObject* PrefabBuilder::BuildInstance(const Json& node, const Json& prefabPath, std::string_view file,
                                         std::string& path, Transform* parent, GameObject* scope,
                                         std::string_view fallbackName) {
  if (!prefabPath.is_string()) {
    PathPush p(path, "prefab");
    ContentError(file, path, fmt::format("expected a prefab path, got {}", prefabPath.type_name()));
    return nullptr;
  }
  const std::string& assetPath = prefabPath.get_ref<const std::string&>();
  // The stack holds the prefabs being built around this node. If A uses B and B uses A, it holds A
  // and B when A comes up again, and the use is refused before another copy is begun.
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
  // Held beyond this call, because queued fields point into this prefab's JSON. The stack entry is
  // popped once the tree is built, so two siblings may use the same prefab.
  _nested.push_back(prefab);
  _prefabStack.push_back(assetPath);
  std::string innerPath;
  innerPath.reserve(128);
  // A fresh path and a null scope make the copy stand on its own file: messages name that file,
  // and its root becomes the scope of its components.
  GameObject* go = BuildNode(prefab->root, Keep(prefab->file), innerPath, parent, nullptr, prefab->name);
  _prefabStack.pop_back();
  if (!go) return nullptr;
  // A variant's own values (a prefab file that is itself a use of another)
  // are written against its root.
  if (!scope) scope = go;
  // A variant gets its own name here over the one its base gave; a "name" member below still
  // replaces it.
  if (!fallbackName.empty()) go->name = std::string(fallbackName);

  // Only noted in the loop, so the order of work does not depend on the order of members: added
  // components and children come before overrides, which can then reach them, and "active" comes
  // last.
  const Json* active = nullptr;
  const Json* comps = nullptr;
  const Json* children = nullptr;
  const Json* overrides = nullptr;
  for (const auto& [key, value] : node.get_ref<const Json::object_t&>()) {
    if (key == "prefab") continue;
    PathPush p(path, key);
    if (key == "name") {
      if (value.is_string())
        go->name = value.get<std::string>();
      else
        ContentError(file, path, fmt::format("expected a string, got {}", value.type_name()));
    } else if (key == "active") {
      active = &value;
    } else if (key == "components") {
      comps = &value;
    } else if (key == "children") {
      children = &value;
    } else if (key == "overrides") {
      overrides = &value;
    } else if (ComponentRegistry::IsTransformKey(key)) {
      ReadTransform(go, value, file, path, go->transform()->TypeName());
    } else {
      ContentError(file, path, fmt::format("unknown field '{}' of a nested prefab", key));
    }
  }
  if (comps) AddComponents(go, *comps, file, path, scope);
  if (children) AddChildren(go, *children, file, path, scope);
  if (overrides) {
    PathPush p(path, "overrides");
    if (!overrides->is_array()) {
      ContentError(file, path, fmt::format("expected an array, got {}", overrides->type_name()));
    } else {
      for (size_t i = 0; i < overrides->size(); ++i) {
        PathPush pi(path, i);
        ApplyOverride(go, (*overrides)[i], file, path, scope, assetPath);
      }
    }
  }
  if (active) {
    PathPush p(path, "active");
    if (active->is_boolean())
      go->SetActive(active->get<bool>());
    else
      ContentError(file, path, fmt::format("expected a boolean, got {}", active->type_name()));
  }
  return go;
}

void PrefabBuilder::ApplyOverride(GameObject* instance, const Json& entry, std::string_view file, std::string& path,
                                  GameObject* scope, std::string_view prefabPath) {
  if (!entry.is_object()) {
    ContentError(file, path, fmt::format("expected an override object, got {}", entry.type_name()));
    return;
  }
  GameObject* target = instance;
  if (const Json* at = JsonReader::FindMemberOf(entry, "path")) {
    PathPush p(path, "path");
    if (!at->is_string()) {
      ContentError(file, path, fmt::format("expected an object path, got {}", at->type_name()));
      return;
    }
    // Searched in the live tree, so objects added beside "prefab" or by earlier overrides are
    // found too.
    target = FindBelow(instance, at->get_ref<const std::string&>());
    if (!target) {
      ContentError(file, path,
                   fmt::format("prefab '{}' has no object '{}'", prefabPath, at->get_ref<const std::string&>()));
      return;
    }
  }

  if (const Json* type = JsonReader::FindMemberOf(entry, "type")) {
    const std::string* typeName = type->is_string() ? &type->get_ref<const std::string&>() : nullptr;
    Component* c = typeName ? FindComponentOfType(target, *typeName) : nullptr;
    if (!c) {
      PathPush p(path, "type");
      if (!typeName)
        ContentError(file, path, fmt::format("expected a component type name, got {}", type->type_name()));
      else if (!ComponentRegistry::IsRegistered(*typeName))
        ContentError(file, path, fmt::format("unknown component type '{}'", *typeName));
      else
        ContentError(file, path,
                     fmt::format("object '{}' of prefab '{}' has no {}", target->name, prefabPath, *typeName));
      return;
    }
    if (const Json* enabled = JsonReader::FindMemberOf(entry, "enabled"))
      SetEnabled(c, *enabled, *typeName, file, path);
    // Queued behind the prefab's own fields for this component, so it is read later and wins: a
    // text of "OK" in the prefab and "PLAY" here ends as "PLAY". The scope is that of the outer
    // file, where this entry is written.
    Queue(c, entry, file, path, scope, *typeName, true);
    return;
  }

  // No "type": the entry edits the object itself.
  const Json* active = nullptr;
  const Json* comps = nullptr;
  const Json* children = nullptr;
  for (const auto& [key, value] : entry.get_ref<const Json::object_t&>()) {
    if (key == "path") continue;
    PathPush p(path, key);
    if (key == "name") {
      if (!value.is_string())
        ContentError(file, path, fmt::format("expected a string, got {}", value.type_name()));
      else if (target != instance)
        // The prefab's own references find its objects by name once the
        // whole batch is built; a new name would break them.
        ContentError(file, path,
                     fmt::format("'{}' is not renamed: the prefab's references find it by name (only the copy's "
                                 "root takes a new name)",
                                 target->name));
      else
        target->name = value.get<std::string>();
    } else if (key == "active") {
      active = &value;
    } else if (key == "components") {
      comps = &value;
    } else if (key == "children") {
      children = &value;
    } else if (ComponentRegistry::IsTransformKey(key)) {
      ReadTransform(target, value, file, path, target->transform()->TypeName());
    } else {
      ContentError(file, path,
                   fmt::format("unknown field '{}' of an override (without \"type\" it edits the object: name, "
                               "active, transform, components, children)",
                               key));
    }
  }
  // Done in this order however the entry lists them, with "active" after both.
  if (comps) AddComponents(target, *comps, file, path, scope);
  if (children) AddChildren(target, *children, file, path, scope);
  if (active) {
    PathPush p(path, "active");
    if (active->is_boolean())
      target->SetActive(active->get<bool>());
    else
      ContentError(file, path, fmt::format("expected a boolean, got {}", active->type_name()));
  }
}

void PrefabBuilder::ReadTransform(GameObject* go, const Json& fields, std::string_view file, const std::string& path,
                                  std::string_view typeName) {
  // ReadFields shares this reader, so its settings are made anew before each read. Root and holder
  // are both the object itself here, where a queued component gets its file's root.
  _reader->SetFile(file);
  _reader->SetRoot(go);
  _reader->SetHolder(go);
  _reader->SetPrefix(path);
  _reader->ReadObject(fields, *go->transform(), typeName);
}

void PrefabBuilder::ReadFields() {
  JsonReader& reader = *_reader;
  // Queue order is what lets an override land on top of the values it changes. Nothing may be
  // queued during the loop: growing _pending or _paths could invalidate the iteration or the
  // prefix view.
  for (const Pending& p : _pending) {
    Component* c = p.component.Get();
    if (!c || !c->IsAlive()) continue;  // destroyed between the passes
    reader.SetFile(p.file);
    reader.SetPrefix(std::string_view(_paths).substr(p.pathAt, p.pathSize));
    reader.SetRoot(_scopes[p.scopeAt].Get());
    reader.SetHolder(c->gameObject());
    // "path" says where an override goes, so it is left out only there; on a plain component it is
    // passed on like other fields.
    if (p.isOverride)
      reader.ReadObject(*p.json, *c, p.type, {"path", "type", "enabled"});
    else
      reader.ReadObject(*p.json, *c, p.type, {"type", "enabled"});
  }
  // Emptied together, since the entries index into the other two. The builder can then take
  // another batch; nested prefabs and file names stay until it is destroyed.
  _pending.clear();
  _scopes.clear();
  _paths.clear();
}

}  // namespace Engine
