#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Json.h"

namespace Engine {

class Component;
class GameObject;
class Prefab;

// Loads every file under the resource root the way the running game would,
// with the log captured, so that a content mistake shows without playing:
// each warning or error logged while a file loads becomes one problem line,
// "<file>: <JSON pointer>: <what>" (the readers already write theirs so).
//
// Object trees are built for real (prefabs under an inactive holder, scenes
// in a creation batch torn down before it closes), so component types,
// fields, references, assets and nested prefabs resolve exactly as in the
// game, yet no hook of theirs runs and nothing is written. The caller may read
// each built tree before it goes. A data asset is read into its class when
// the caller names one for its path (only the layers above know them), else
// it is only parsed; files no loader claims (notes, read-me files) are left
// alone. Needs a current EngineLoop, whose active scene holds the trees while
// they are read.
class AssetSweep {
 public:
  // One built tree: a prefab's clone, or a scene's top objects in file order
  // (nullptr for one that could not be built).
  struct Tree {
    std::string file;  // "Maps/Map3.prefab.json"
    const Json* doc = nullptr;
    std::vector<GameObject*> roots;
    bool isScene = false;
  };
  using Visitor = std::function<void(const Tree&)>;

  // `load` reads the data asset at resource path `path` into its class.
  void AddDataAsset(std::string path, std::function<void()> load);

  // Every file under the root, in path order; `visit` sees every built tree.
  // Returns the problem lines in the order found, each once.
  std::vector<std::string> Run(const Visitor& visit);
  // One file (relative to the root, with its extension); its problems are
  // added to `problems` unless already there.
  void CheckFile(const std::string& file, const Visitor& visit);

  size_t filesChecked() const { return _filesChecked; }
  const std::vector<std::string>& problems() const { return _problems; }
  // Adds a line unless it is already there.
  void AddProblem(std::string line);

  // Builds `prefab` under an inactive holder, hands `visit` the clone's root
  // (nullptr when it could not be built) and destroys both.
  static void BuildDormant(const Prefab& prefab, const std::function<void(GameObject* root)>& visit);
  // "<file>: <pointer>: <what>"; an empty pointer is the whole file, "/".
  static std::string Line(std::string_view file, std::string_view pointer, std::string_view what);
  // A logged message as a problem of `file`: kept as it is when it already
  // starts with the file it is about, else put under `file`.
  static std::string Attribute(std::string_view file, std::string_view message);
  // The JSON pointer in `tree`'s file of `component` (with `field` appended)
  // or of `object`, as near as the file tells: a component a use of a prefab
  // brings is given by the override that sets it ("/children/1/overrides/0",
  // preferring one that writes `field`), else by the use itself; anything
  // else the file does not write by the nearest object above it that it does.
  static std::string PointerOf(const Tree& tree, const Component* component, std::string_view field = {});
  static std::string PointerOf(const Tree& tree, const GameObject* object);

 private:
  // The nearest entry above or at `object` that the file writes, its pointer,
  // and the names from it down to `object` ("" when it is `object` itself).
  // False when `object` is not in the tree.
  static bool Locate(const Tree& tree, const GameObject* object, const Json*& node, std::string& pointer,
                     std::string& below);

  std::map<std::string, std::function<void()>> _dataAssets;
  std::vector<std::string> _problems;
  std::set<std::string> _seen;
  size_t _filesChecked = 0;
};

}  // namespace Engine
