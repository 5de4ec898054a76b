#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Json.h"

namespace Engine {

class GameObject;
class Scene;
class SceneManager;

// Builds scenes from Scenes/<Name>.scene.json under the resource root:
//
//   { "name": "Game", "objects": [ { "name": "Game", "components": [...] }, ... ] }
//
// Each entry of "objects" is an object tree in the prefab format (or a
// { "prefab": "path", "overrides": [...] } use of one). The whole scene is one
// creation batch: every reference resolves first, then every Awake of the
// scene in ascending hook order, then every OnEnable. A relative reference
// looks no further than the top of its own tree; "/Root/Child" names an
// object of another tree of the scene (the rule in full is in
// PrefabBuilder.h).
class SceneLoader {
 public:
  // Makes `scenes.LoadScene(name)` read scene files. Every EngineLoop does
  // this for its scene manager.
  static void Install(SceneManager& scenes);
  // Builds the scene `name` into `into`; false (logged) when its file is
  // missing or does not parse.
  static bool Build(const std::string& name, Scene& into);
  // Builds the scene text `text` into the active scene; `file` names it in
  // messages. False (logged) when it does not parse.
  static bool BuildText(std::string_view text, const std::string& file);
  // Builds the scene `name` into the active scene as a load would, every
  // reference and asset resolved and every mistake logged, but dormant: no
  // hook of it runs. `inspect` reads the file's JSON and the scene's top
  // objects in file order (nullptr for one that could not be built); then
  // they are destroyed, before their creation batch closes. For content checks. False (logged) as for Build.
  static bool BuildDormant(const std::string& name,
                           const std::function<void(const Json& doc, const std::vector<GameObject*>& roots)>& inspect);

 private:
  // The scene file's text; false (logged) when there is none.
  static bool ReadScene(const std::string& name, std::string& file, std::string& text);
  // The object list of a scene's text; nullptr (logged) when there is none
  // to build, with `ok` false when that is an error.
  static const Json* ReadObjects(std::string_view text, const std::string& file, Json& doc, bool& ok);
};

}  // namespace Engine
