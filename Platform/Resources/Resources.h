#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "Core/Object.h"
#include "Resources/DataAsset.h"

namespace Engine {

// Where one asset comes from, handed to its loader.
struct AssetSource {
  std::string path;      // resource path without extension: "Maps/Map3"
  std::string file;      // relative to the root, with extension: "Maps/Map3.prefab.json"
  std::string fullPath;  // on disk
  std::string name;      // the asset's name: "Map3"
};

// Assets by resource path relative to the resource root, without extension.
// The kind follows from the extension, through a loader registered per asset
// type: built in are Prefab (.prefab.json), TextAsset (.json, .txt) and every
// class derived from DataAsset (.asset.json); sprites, clips and animation
// data register theirs with RegisterLoader. Loaded assets are shared: a
// second Load of the same path returns the same object until
// UnloadUnusedAssets drops what nothing else holds. A missing asset is an
// empty pointer and one log line naming the path.
class Resources {
 public:
  using LoaderFn = std::function<std::shared_ptr<Object>(const AssetSource&)>;

  // The folder resource paths are relative to. Default: the Resources folder
  // beside the executable (or one level up), else ./Resources.
  static void SetRoot(std::string path);
  static const std::string& Root();

  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadWith(path, Kind<T>(), true));
  }
  // As Load, without the log line when nothing is there (probing a series).
  template <class T>
  static std::shared_ptr<T> TryLoad(std::string_view path) {
    return std::static_pointer_cast<T>(LoadWith(path, Kind<T>(), false));
  }
  template <class T>
  static bool Exists(std::string_view path) {
    return !FindFile(path, Kind<T>()).empty();
  }
  // Every asset of kind T under `folder` (subfolders included), keyed by
  // asset name; of two with the same name the later path wins.
  template <class T>
  static std::map<std::string, std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::map<std::string, std::shared_ptr<T>> out;
    for (auto& [name, obj] : LoadAllWith(folder, Kind<T>())) out[name] = std::static_pointer_cast<T>(obj);
    return out;
  }

  // The asset stored in `file` (relative to the root, with its extension),
  // read by the loader that claims the extension; of two loaders claiming it
  // the one whose type name sorts first. Empty when no loader claims the file
  // (data assets and scenes have none: only their reader knows their class)
  // or it does not load (logged). `typeName` is set to the loader's type.
  static std::shared_ptr<Object> LoadFile(std::string_view file, std::string* typeName = nullptr);
  // Every file under `folder` (the whole root when empty), relative to the
  // root with forward slashes, sorted.
  static std::vector<std::string> ListFiles(std::string_view folder = {});

  // Drops cached assets nothing else holds. An asset read while a template
  // was being cloned (ReadingScope) counts as held by that template for as
  // long as the template itself is held, so the next clone finds it loaded.
  static void UnloadUnusedAssets();

  // While one lives, every asset loaded or found in the cache is noted as
  // read by `asset` (when it is a cached asset), innermost scope first.
  class ReadingScope {
   public:
    explicit ReadingScope(const Object* asset);
    ~ReadingScope();
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;
  };
  // Forgets every cached asset (tests switching roots).
  static void ClearCache();
  static size_t CachedCount();
  // Forgets the cached asset of kind T at `path`, so the next Load reads its
  // file again (a tool or test that rewrote it); holders keep what they have.
  template <class T>
  static void Forget(std::string_view path) {
    ForgetWith(path, Kind<T>());
  }
  // The resource path an asset was loaded from, or empty for assets made at
  // run time.
  static std::string PathOf(const Object* asset);

  // Makes T loadable from files ending in one of `extensions` (".png").
  // A longer extension claims a file before a shorter one, so ".prefab.json"
  // files are never text assets.
  template <class T>
  static void RegisterLoader(std::string typeName, std::vector<std::string> extensions,
                             std::function<std::shared_ptr<T>(const AssetSource&)> load) {
    static_assert(std::is_base_of_v<Object, T>);
    AddLoader(std::type_index(typeid(T)), std::move(typeName), std::move(extensions),
              [load = std::move(load)](const AssetSource& src) -> std::shared_ptr<Object> { return load(src); });
  }

  // The registered name of an asset type ("Prefab"), for log lines.
  template <class T>
  static std::string TypeNameOf() {
    return KindName(Kind<T>());
  }

  // Whether `path` stays inside the resource root: relative, with forward
  // slashes only and no "..". Every load checks it.
  static bool IsSafePath(std::string_view path);

  // Reads a whole file; false when it cannot be read.
  static bool ReadFile(const std::string& fullPath, std::string& out);
  // Reads `source` into a data asset; problems are logged with the file.
  static void ReadDataAsset(DataAsset& asset, const AssetSource& source);
  // Reads the text of a data asset file; `file` names it in messages.
  static void ReadDataAssetText(DataAsset& asset, std::string_view text, const std::string& file);

 private:
  template <class T>
  static std::type_index Kind() {
    static_assert(std::is_base_of_v<Object, T>, "assets derive from Engine::Object");
    std::type_index type(typeid(T));
    if constexpr (std::is_base_of_v<DataAsset, T> && std::is_default_constructible_v<T>) {
      if (!HasLoader(type))
        AddLoader(type, ShortTypeName(typeid(T).name()), {".asset.json"}, [](const AssetSource& src) {
          auto asset = std::make_shared<T>();
          ReadDataAsset(*asset, src);
          return std::shared_ptr<Object>(std::move(asset));
        });
    }
    return type;
  }

  static void AddLoader(std::type_index type, std::string typeName, std::vector<std::string> extensions, LoaderFn load);
  static bool HasLoader(std::type_index type);
  static std::string KindName(std::type_index type);
  static std::string ShortTypeName(const char* mangled);
  static std::shared_ptr<Object> LoadWith(std::string_view path, std::type_index type, bool logMissing);
  static void NoteRead(const std::shared_ptr<Object>& asset);
  static void ForgetWith(std::string_view path, std::type_index type);
  static std::string FindFile(std::string_view path, std::type_index type);
  static std::vector<std::pair<std::string, std::shared_ptr<Object>>> LoadAllWith(std::string_view folder,
                                                                                  std::type_index type);
};

}  // namespace Engine
