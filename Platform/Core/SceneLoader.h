#pragma once

#include <string>
#include <string_view>

namespace Engine {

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
};

}  // namespace Engine
