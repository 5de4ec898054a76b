/*
 * Turns the text of a prefab file into a Prefab: LoadFrom reads the file and hands its text to
 * FromText, which parses it and accepts only an object at the top.
 */
#include "Core/Prefab.h"

#include "App/Debug.h"
#include "Resources/JsonUtility.h"
#include "Resources/Resources.h"

namespace Engine {

Prefab::Prefab() = default;
Prefab::Prefab(Json root_, std::string file_) : root(std::move(root_)), file(std::move(file_)) {}
Prefab::~Prefab() = default;

std::shared_ptr<Object> Prefab::LoadFrom(const AssetSource& source) {
  std::string text;
  if (!Resources::ReadFile(source.fullPath, text)) {
    Debug::LogError(fmt::format("{}: cannot be read", source.file));
    return nullptr;
  }
  return FromText(text, source.file);
}

std::shared_ptr<Prefab> Prefab::FromText(std::string_view text, const std::string& file) {
  Json doc;
  if (!JsonUtility::Parse(text, file, doc)) return nullptr;
  // Only the top level is checked here: `[]` is refused, while mistakes deeper in the tree show
  // when it is built.
  if (!doc.is_object()) {
    Debug::LogError(fmt::format("{}: /: expected an object tree, got {}", file, doc.type_name()));
    return nullptr;
  }
  return std::make_shared<Prefab>(std::move(doc), file);
}

}  // namespace Engine
