/*
 * Turns scene files into game objects. Build and BuildDormant share the same first steps, reading
 * the file and picking out its object list, and then have a PrefabBuilder build the trees inside
 * one creation scope. Build finishes that scope with the objects alive in the active scene, while
 * BuildDormant shows them to its caller and destroys them first.
 */
#include "Core/SceneLoader.h"

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/JsonReader.h"
#include "Core/Lifecycle.h"
#include "Core/PrefabBuilder.h"
#include "Core/Scene.h"
#include "Core/SceneManager.h"
#include "Resources/JsonUtility.h"
#include "Resources/Resources.h"

namespace Engine {

void SceneLoader::Install(SceneManager& scenes) { scenes.SetBuilder(&SceneLoader::Build); }

bool SceneLoader::ReadScene(const std::string& name, std::string& file, std::string& text) {
  file = "Scenes/" + name + ".scene.json";
  if (Resources::ReadFile(Resources::Root() + "/" + file, text)) return true;
  Debug::LogError(fmt::format("Scene '{}' not found: no {} under {}", name, file, Resources::Root()));
  return false;
}

// The returned pointer points into `doc`, so the caller must keep `doc` alive and unchanged while
// it uses the list.
const Json* SceneLoader::ReadObjects(std::string_view text, const std::string& file, Json& doc, bool& ok) {
  ok = false;
  if (!JsonUtility::Parse(text, file, doc)) return nullptr;
  if (!doc.is_object()) {
    Debug::LogError(fmt::format("{}: /: expected an object, got {}", file, doc.type_name()));
    return nullptr;
  }
  const Json* objects = nullptr;
  // An unknown field is logged but does not stop the load.
  for (const auto& [key, value] : doc.items()) {
    if (key == "objects")
      objects = &value;
    else if (key != "name")
      Debug::LogError(fmt::format("{}: /{}: unknown field '{}' of a scene", file, key, key));
  }
  if (!objects || !objects->is_array()) {
    Debug::LogError(fmt::format("{}: /objects: expected an array of object trees", file));
    // With no "objects" at all the message is logged, yet the load counts as done and builds
    // nothing. A value of the wrong type, such as "objects": 5, leaves `ok` false.
    ok = objects == nullptr;
    return nullptr;
  }
  ok = true;
  return objects;
}

bool SceneLoader::Build(const std::string& name, Scene& into) {
  (void)into;  // objects are created in the active scene, which `into` is
  std::string file, text;
  return ReadScene(name, file, text) && BuildText(text, file);
}

bool SceneLoader::BuildText(std::string_view text, const std::string& file) {
  Json doc;
  bool ok = false;
  const Json* objects = ReadObjects(text, file, doc, ok);
  if (!objects) return ok;
  Lifecycle::CreationScope scope;
  PrefabBuilder builder;
  for (size_t i = 0; i < objects->size(); ++i)
    builder.Build((*objects)[i], file, fmt::format("/objects/{}", i), nullptr);
  // Comes after the loop so that a field in the first tree can refer to an object in a later one.
  builder.ReadFields();
  scope.Finish();
  return true;
}

bool SceneLoader::BuildDormant(
    const std::string& name,
    const std::function<void(const Json& doc, const std::vector<GameObject*>& roots)>& inspect) {
  std::string file, text;
  if (!ReadScene(name, file, text)) return false;
  Json doc;
  bool ok = false;
  const Json* objects = ReadObjects(text, file, doc, ok);
  if (!objects) return ok;
  // A batch gives no hook before it closes, and skips what was destroyed
  // before then: the scene is read and gone without ever starting.
  Lifecycle::CreationScope scope;
  std::vector<Ref<GameObject>> roots;
  {
    // The block ends the builder's life before the objects are inspected and destroyed.
    PrefabBuilder builder;
    for (size_t i = 0; i < objects->size(); ++i)
      roots.emplace_back(builder.Build((*objects)[i], file, fmt::format("/objects/{}", i), nullptr));
    builder.ReadFields();
  }
  std::vector<GameObject*> live;
  // A tree that could not be built keeps its slot, so live[i] belongs to entry i of "objects".
  for (const auto& root : roots) live.push_back(root.Get());
  if (inspect) inspect(doc, live);
  for (const auto& root : roots) Object::DestroyImmediate(root.Get());
  scope.Finish();
  return true;
}

}  // namespace Engine
