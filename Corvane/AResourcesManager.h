#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Resources/JsonUtility.h"
#include "Resources/Resources.h"
#include "Resources/TextAsset.h"

namespace Trelvo::Corvane {

// Loading by resource path for the game and the services: one asset, a
// numbered series, a whole folder by name, a JSON text asset. Its messages
// carry the prefix "[Corvane - Ressource Loader] " and are written only while
// the configuration's log categories hold CorvaneResourceLoad.
class AResourcesManager {
 public:
  static constexpr const char* LOG_PREFIX = "[Corvane - Ressource Loader] ";

  // Empty (and the engine's log line) when nothing is there.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return Engine::Resources::Load<T>(path);
  }

  // path + startIndex, path + (startIndex + 1), ... up to the first number
  // that has no asset.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadIterator(const std::string& path, int startIndex) {
    std::vector<std::shared_ptr<T>> out;
    for (int i = startIndex;; ++i) {
      auto asset = Engine::Resources::TryLoad<T>(path + std::to_string(i));
      if (!asset) break;
      out.push_back(std::move(asset));
    }
    LogLoaded(path, out.size(), Engine::Resources::TypeNameOf<T>());
    return out;
  }

  // Every asset of the folder by asset name; a later one of the same name
  // replaces an earlier one.
  template <class T>
  static std::map<std::string, std::shared_ptr<T>> LoadDictionary(const std::string& path) {
    auto out = Engine::Resources::LoadAll<T>(path);
    LogLoaded(path, out.size(), Engine::Resources::TypeNameOf<T>());
    return out;
  }

  // The text asset `file` parsed into a T, fields matched by name; a default
  // T when the file is missing.
  template <class T>
  static T LoadJson(const std::string& file) {
    auto text = Engine::Resources::TryLoad<Engine::TextAsset>(file);
    if (!text) {
      Log("[JSON]: " + file + " not found !");
      return T{};
    }
    return Engine::JsonUtility::FromJson<T>(text->text, file);
  }

  static void UnloadUnusedAssets() { Engine::Resources::UnloadUnusedAssets(); }

 private:
  static void LogLoaded(const std::string& path, size_t count, const std::string& typeName);
  static void Log(const std::string& message);
};

}  // namespace Trelvo::Corvane
