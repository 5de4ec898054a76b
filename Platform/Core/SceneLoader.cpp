#include "Core/SceneLoader.h"

#include "App/Debug.h"
#include "Core/JsonReader.h"
#include "Core/Lifecycle.h"
#include "Core/PrefabBuilder.h"
#include "Core/Scene.h"
#include "Core/SceneManager.h"
#include "Resources/JsonUtility.h"
#include "Resources/Resources.h"

namespace Engine {

void SceneLoader::Install(SceneManager& scenes) { scenes.SetBuilder(&SceneLoader::Build); }

bool SceneLoader::Build(const std::string& name, Scene& into) {
  (void)into;  // objects are created in the active scene, which `into` is
  std::string file = "Scenes/" + name + ".scene.json";
  std::string text;
  if (!Resources::ReadFile(Resources::Root() + "/" + file, text)) {
    Debug::LogError(fmt::format("Scene '{}' not found: no {} under {}", name, file, Resources::Root()));
    return false;
  }
  return BuildText(text, file);
}

bool SceneLoader::BuildText(std::string_view text, const std::string& file) {
  Json doc;
  if (!JsonUtility::Parse(text, file, doc)) return false;
  if (!doc.is_object()) {
    Debug::LogError(fmt::format("{}: /: expected an object, got {}", file, doc.type_name()));
    return false;
  }
  const Json* objects = nullptr;
  for (const auto& [key, value] : doc.items()) {
    if (key == "objects")
      objects = &value;
    else if (key != "name")
      Debug::LogError(fmt::format("{}: /{}: unknown field '{}' of a scene", file, key, key));
  }
  if (!objects || !objects->is_array()) {
    Debug::LogError(fmt::format("{}: /objects: expected an array of object trees", file));
    return objects == nullptr;
  }
  Lifecycle::CreationScope scope;
  PrefabBuilder builder;
  for (size_t i = 0; i < objects->size(); ++i)
    builder.Build((*objects)[i], file, fmt::format("/objects/{}", i), nullptr);
  builder.ReadFields();
  scope.Finish();
  return true;
}

}  // namespace Engine
