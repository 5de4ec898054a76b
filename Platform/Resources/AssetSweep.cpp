/*
 * Loads the files Resources lists, one by one, and gathers what goes wrong as lines of file, JSON
 * pointer and message. CheckFile picks the way to load by extension and captures the log
 * meanwhile; Attribute then turns each captured message into a line, and AddProblem drops repeats.
 * Scenes and prefabs are built dormant and shown to the visitor as a Tree, which is good only
 * during that call. With that Tree, PointerOf leads from a live object or component back to the
 * JSON that wrote it, using Locate to find the nearest written node.
 */
#include "Resources/AssetSweep.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "App/LogCapture.h"
#include "Core/Component.h"
#include "Core/GameObject.h"
#include "Core/Instantiator.h"
#include "Core/Prefab.h"
#include "Core/SceneLoader.h"
#include "Resources/JsonUtility.h"
#include "Resources/Resources.h"
#include "Resources/TextAsset.h"

namespace Engine {

namespace {

constexpr std::string_view SCENE_EXT = ".scene.json";
constexpr std::string_view PREFAB_EXT = ".prefab.json";
constexpr std::string_view DATA_EXT = ".asset.json";
constexpr std::string_view SCENES = "Scenes/";

std::string_view Stem(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Null both for a missing key and for a value that is not an object, so callers can probe JSON of
// any shape.
const Json* Member(const Json& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(std::string(key));
  return it != j.end() ? &*it : nullptr;
}

// The name an entry of "children" gives its object: its own, or for a use of
// a prefab the prefab's file name.
std::string EntryName(const Json& entry) {
  if (!entry.is_object()) return {};
  if (auto it = entry.find("name"); it != entry.end() && it->is_string()) return it->get<std::string>();
  if (auto it = entry.find("prefab"); it != entry.end() && it->is_string())
    return std::string(Stem(it->get_ref<const std::string&>()));
  return {};
}

}  // namespace

// The path is the listed file name without ".asset.json", as CheckFile looks it up. Adding the
// same path again replaces the earlier loader.
void AssetSweep::AddDataAsset(std::string path, std::function<void()> load) {
  _dataAssets[std::move(path)] = std::move(load);
}

std::string AssetSweep::Line(std::string_view file, std::string_view pointer, std::string_view what) {
  return fmt::format("{}: {}: {}", file, pointer.empty() ? std::string_view("/") : pointer, what);
}

std::string AssetSweep::Attribute(std::string_view file, std::string_view message) {
  // The readers name the file first: "Maps/Map3.prefab.json: /components/0: ...",
  // some with a dotted path after it ("Anims/A.controller.json.states[0].clip: ...").
  const size_t colon = message.find(": ");
  if (colon == std::string_view::npos) return Line(file, "/", message);
  const std::string_view head = message.substr(0, colon);
  const std::string_view what = message.substr(colon + 2);
  // A head with a space or without a dot is not taken for a file name, so the whole message goes
  // to the file being checked.
  if (head.find(' ') != std::string_view::npos || head.find('.') == std::string_view::npos)
    return Line(file, "/", message);
  std::string_view named = head;
  std::string pointer;
  if (const size_t json = head.rfind(".json"); json != std::string_view::npos && json + 5 < head.size()) {
    named = head.substr(0, json + 5);
    // ".states[0].clip" -> "/states/0/clip"
    for (const char c : head.substr(json + 5)) {
      if (c == '.' || c == '[')
        pointer += '/';
      else if (c != ']')
        pointer += c;
    }
  }
  // The message already has the form of a Line, so it passes unchanged.
  if (pointer.empty() && what.starts_with('/')) return std::string(message);
  return Line(named, pointer, what);
}

// _seen filters repeats, while _problems keeps the order in which they were found.
void AssetSweep::AddProblem(std::string line) {
  if (_seen.insert(line).second) _problems.push_back(std::move(line));
}

void AssetSweep::BuildDormant(const Prefab& prefab, const std::function<void(GameObject* root)>& visit) {
  // Components of an object that has never been active get no hook.
  GameObject* holder = GameObject::Create("DormantHolder");
  // Must come before Instantiate, so that the copy is never active, not even while it is being
  // built.
  holder->SetActive(false);
  GameObject* root = Instantiate(prefab, holder->transform());
  if (visit) visit(root);
  // Takes the instance with it, so visit must not keep root or anything below it.
  Object::DestroyImmediate(holder);
}

std::vector<std::string> AssetSweep::Run(const Visitor& visit) {
  for (const std::string& file : Resources::ListFiles()) CheckFile(file, visit);
  return _problems;
}

void AssetSweep::CheckFile(const std::string& file, const Visitor& visit) {
  // Has to exist before anything is loaded: the loaders' complaints are read from it at the end.
  LogCapture capture;
  bool checked = true;
  const std::string_view f(file);
  if (f.ends_with(SCENE_EXT)) {
    // The sizes agree only when no further slash follows "Scenes/". "Scenes/A.scene.json" gives 12
    // and 19 - 7 = 12, but "Scenes/x/A.scene.json" gives 12 and 14.
    if (!f.starts_with(SCENES) || Stem(f).size() != f.size() - SCENES.size()) {
      AddProblem(Line(file, "/", "a scene loads only from directly under Scenes/, so this one can never load"));
    } else {
      std::string name(f.substr(SCENES.size(), f.size() - SCENES.size() - SCENE_EXT.size()));
      SceneLoader::BuildDormant(name, [&](const Json& doc, const std::vector<GameObject*>& roots) {
        if (visit) visit(Tree{file, &doc, roots, true});
      });
    }
  } else if (f.ends_with(PREFAB_EXT)) {
    if (auto prefab = Resources::Load<Prefab>(f.substr(0, f.size() - PREFAB_EXT.size())))
      BuildDormant(*prefab, [&](GameObject* root) {
        if (root && visit) visit(Tree{file, &prefab->root, {root}, false});
      });
  } else if (f.ends_with(DATA_EXT)) {
    const std::string path(f.substr(0, f.size() - DATA_EXT.size()));
    if (auto typed = _dataAssets.find(path); typed != _dataAssets.end()) {
      // The loader returns nothing; its problems are seen only through what it logs.
      typed->second();
    } else {
      std::string text;
      Json doc;
      if (!Resources::ReadFile(Resources::Root() + "/" + file, text))
        AddProblem(Line(file, "/", "cannot be read"));
      else
        JsonUtility::Parse(text, file, doc);
    }
  } else {
    std::string type;
    auto asset = Resources::LoadFile(f, &type);
    // A file for which LoadFile names no type is not counted, though messages logged for it are
    // still reported.
    checked = !type.empty();
    // A text asset written as JSON is read as JSON by whoever loads it.
    if (auto* text = dynamic_cast<TextAsset*>(asset.get()); text && f.ends_with(".json")) {
      Json doc;
      JsonUtility::Parse(text->text, file, doc);
    }
  }
  if (checked) ++_filesChecked;
  for (const LogEntry& entry : capture.Take()) AddProblem(Attribute(file, entry.message));
}

// Climbs from the object to one of the tree's roots, then walks down the JSON by child names as
// far as they match. Names left over go into `below`: for "Gun" inside a prefab used as child 2 of
// root 0, pointer is "/objects/0/children/2" and below is "Gun". That still returns true; false
// means no root or no entry for it was found.
bool AssetSweep::Locate(const Tree& tree, const GameObject* object, const Json*& node, std::string& pointer,
                        std::string& below) {
  node = nullptr;
  pointer.clear();
  below.clear();
  if (!tree.doc || !object) return false;
  std::vector<const GameObject*> chain;
  for (const GameObject* at = object; at; at = at->parent()) {
    const auto root = std::find(tree.roots.begin(), tree.roots.end(), at);
    if (root == tree.roots.end()) {
      chain.push_back(at);
      continue;
    }
    // The root's index is also its index in "objects", so roots must be in file order.
    const size_t r = static_cast<size_t>(root - tree.roots.begin());
    if (tree.isScene) {
      const Json* objects = Member(*tree.doc, "objects");
      if (!objects || !objects->is_array() || r >= objects->size()) return false;
      node = &(*objects)[r];
      pointer = fmt::format("/objects/{}", r);
    } else {
      node = tree.doc;
    }
    // The chain was gathered from the object upwards, so it is read backwards. Among siblings of
    // one name the first entry wins.
    auto it = chain.rbegin();
    for (; it != chain.rend(); ++it) {
      const Json* children = Member(*node, "children");
      const Json* next = nullptr;
      size_t index = 0;
      if (children && children->is_array())
        for (size_t k = 0; k < children->size() && !next; ++k)
          if (EntryName((*children)[k]) == (*it)->name) {
            next = &(*children)[k];
            index = k;
          }
      if (!next) break;
      node = next;
      pointer += fmt::format("/children/{}", index);
    }
    for (; it != chain.rend(); ++it) below += (below.empty() ? "" : "/") + (*it)->name;
    return true;
  }
  return false;
}

std::string AssetSweep::PointerOf(const Tree& tree, const GameObject* object) {
  const Json* node = nullptr;
  std::string pointer, below;
  // The result can be ignored, since a failed Locate leaves pointer empty and that becomes "/".
  Locate(tree, object, node, pointer, below);
  return pointer.empty() ? std::string("/") : pointer;
}

// Tries the object's own "components" first, then the overrides of the prefab use that brought it,
// and settles for the object's node when neither names the component.
std::string AssetSweep::PointerOf(const Tree& tree, const Component* component, std::string_view field) {
  if (!component) return "/";
  const GameObject* object = component->gameObject();
  const Json* node = nullptr;
  std::string pointer, below;
  if (!Locate(tree, object, node, pointer, below)) return "/";
  const std::string type = component->TypeName();
  auto withField = [&](std::string at) {
    if (!field.empty()) at += fmt::format("/{}", field);
    return at;
  };
  const Json* comps = Member(*node, "components");
  // With names left in `below`, node is only an ancestor, and its components are not this
  // object's.
  if (below.empty() && comps && comps->is_array()) {
    // The n-th component of its type on the object is the n-th entry of that type.
    size_t rank = 0;
    for (const auto& c : object->Components()) {
      if (c.get() == component) break;
      if (c->TypeName() == type) ++rank;
    }
    for (size_t k = 0; k < comps->size(); ++k) {
      const Json* t = Member((*comps)[k], "type");
      if (!t || !t->is_string() || t->get_ref<const std::string&>() != type) continue;
      // For the second component of a type rank is 1: the first matching entry is passed over and
      // the second is taken.
      if (rank-- > 0) continue;
      return withField(pointer + fmt::format("/components/{}", k));
    }
  }
  // Brought by a use of a prefab: the override of its fields, if any.
  const Json* overrides = Member(*node, "overrides");
  if (Member(*node, "prefab") && overrides && overrides->is_array()) {
    std::optional<size_t> chosen;
    for (size_t k = 0; k < overrides->size(); ++k) {
      const Json& o = (*overrides)[k];
      const Json* t = Member(o, "type");
      const Json* path = Member(o, "path");
      const std::string at = path && path->is_string() ? path->get<std::string>() : std::string();
      // An override without a path has an empty one, which matches the root of the prefab use.
      if (at != below) continue;
      // An override that edits the object may add the component itself.
      if (!t) {
        const Json* added = Member(o, "components");
        for (size_t j = 0; added && added->is_array() && j < added->size(); ++j)
          if (const Json* at = Member((*added)[j], "type"); at && at->is_string() && at->get<std::string>() == type)
            return withField(pointer + fmt::format("/overrides/{}/components/{}", k, j));
        continue;
      }
      if (!t->is_string() || t->get_ref<const std::string&>() != type) continue;
      // The first matching override is kept unless a later one holds the field and it does not: if
      // override 1 lacks the field and override 3 has it, 3 is chosen.
      if (!chosen || (!field.empty() && Member(o, field) && !Member((*overrides)[*chosen], field))) chosen = k;
    }
    if (chosen) {
      pointer += fmt::format("/overrides/{}", *chosen);
      // The field is added only where the override really has it, so the pointer does not name a
      // missing member.
      return Member((*overrides)[*chosen], field) ? withField(pointer) : pointer;
    }
  }
  return pointer.empty() ? std::string("/") : pointer;
}

}  // namespace Engine
