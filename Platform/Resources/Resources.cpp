#include "Resources/Resources.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "App/Debug.h"
#include "Core/JsonReader.h"
#include "Core/Prefab.h"
#include "Resources/JsonUtility.h"
#include "Resources/TextAsset.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

struct CacheKey {
  std::type_index type;
  std::string file;
  bool operator<(const CacheKey& o) const { return type != o.type ? type < o.type : file < o.file; }
};
using AssetCache = std::map<CacheKey, std::shared_ptr<Object>>;

// A load that hit the cache, looked up again without building a key: a
// clone asks for each of its sprites, controllers and nested templates by
// path, thousands of times a stage. It holds its place in the cache and
// counts only while nothing has left the cache since.
struct CacheHit {
  AssetCache::iterator at;
  uint64_t generation;
};
struct ResourcePathHash {
  using is_transparent = void;
  size_t operator()(std::string_view path) const { return std::hash<std::string_view>()(path); }
};

struct Loader {
  std::string typeName;
  std::vector<std::string> extensions;
  Resources::LoaderFn load;
  std::unordered_map<std::string, CacheHit, ResourcePathHash, std::equal_to<>> hits;  // by resource path
};

struct State {
  std::string root;
  bool rootSet = false;
  std::unordered_map<std::type_index, Loader> loaders;
  AssetCache cache;
  // Resource path (with its type) to the file it was found in, so a load of
  // a cached asset asks the file system nothing. Entries whose asset has
  // left the cache just miss there and take the full way.
  std::map<CacheKey, CacheKey> found;
  uint64_t generation = 0;  // moves whenever an asset leaves the cache or the root changes (CacheHit)
  std::unordered_map<const Object*, std::string> paths;
  // What each cached asset's clones have read (Resources::ReadingScope): kept
  // loaded while the asset is.
  std::unordered_map<const Object*, std::vector<std::shared_ptr<Object>>> reads;
  // The assets whose clones are being built, innermost last; null for a
  // template that is not a cached asset.
  std::vector<const Object*> readers;
  // Extensions that claim their files even before (or without) a loader:
  // data assets register per class on first use.
  std::vector<std::string> reserved{".scene.json", ".asset.json"};
};

State& TheState();

std::shared_ptr<Object> LoadText(const AssetSource& src) {
  auto asset = std::make_shared<TextAsset>();
  if (!Resources::ReadFile(src.fullPath, asset->text)) {
    Debug::LogError(fmt::format("{}: cannot be read", src.file));
    return nullptr;
  }
  return asset;
}

State& TheState() {
  static State* s = [] {
    auto* state = new State();
    state->loaders.emplace(std::type_index(typeid(TextAsset)), Loader{"TextAsset", {".json", ".txt"}, &LoadText, {}});
    state->loaders.emplace(std::type_index(typeid(Prefab)), Loader{"Prefab", {".prefab.json"}, &Prefab::LoadFrom, {}});
    return state;
  }();
  return *s;
}

std::string DefaultRoot() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& dir : {exe.parent_path() / "Resources", exe.parent_path().parent_path() / "Resources"})
      if (fs::is_directory(dir, ec)) return dir.string();
  }
  return "Resources";
}

// Resource paths stay inside the root: no absolute paths, no "..".
bool SafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// The registered extension that claims a file name: the longest one it ends with.
std::string ClaimedExtension(const State& s, std::string_view fileName) {
  std::string best;
  auto consider = [&](const std::string& ext) {
    if (ext.size() > best.size() && fileName.size() > ext.size() && fileName.ends_with(ext)) best = ext;
  };
  for (const auto& [type, loader] : s.loaders)
    for (const auto& ext : loader.extensions) consider(ext);
  for (const auto& ext : s.reserved) consider(ext);
  return best;
}

std::string NameOf(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

void Resources::SetRoot(std::string path) {
  State& s = TheState();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  s.root = std::move(path);
  s.rootSet = true;
  s.found.clear();
  ++s.generation;
}

const std::string& Resources::Root() {
  State& s = TheState();
  if (!s.rootSet) {
    s.root = DefaultRoot();
    s.rootSet = true;
  }
  return s.root;
}

bool Resources::ReadFile(const std::string& fullPath, std::string& out) {
  // Content is read file by file at every start: straight into the string,
  // the size known from the open file, rather than through a stream (a
  // locale and an 8 kB buffer each) and a copy.
  const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string text;
  // One byte more than the size, so that a file read whole comes in one
  // short read; a file that reports no size (or grew) is read to its end.
  text.resize(static_cast<size_t>(st.st_size) + 1);
  size_t got = 0;
  bool ok = true;
  for (;;) {
    if (got == text.size()) text.resize(text.size() * 2);
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
    // A plain file's short read past its size is its end.
    if (st.st_size > 0 && got >= static_cast<size_t>(st.st_size) && got < text.size()) break;
  }
  ::close(fd);
  if (!ok) return false;
  text.resize(got);
  out = std::move(text);
  return true;
}

void Resources::ReadDataAsset(DataAsset& asset, const AssetSource& source) {
  std::string text;
  if (!ReadFile(source.fullPath, text)) {
    Debug::LogError(fmt::format("{}: cannot be read", source.file));
    return;
  }
  ReadDataAssetText(asset, text, source.file);
}

void Resources::ReadDataAssetText(DataAsset& asset, std::string_view text, const std::string& file) {
  Json doc;
  if (!JsonUtility::Parse(text, file, doc)) return;
  JsonReader reader(file);
  // "type" may name the class for people reading the file.
  reader.ReadObject(doc, asset, {}, {"type"});
}

void Resources::AddLoader(std::type_index type, std::string typeName, std::vector<std::string> extensions,
                          LoaderFn load) {
  TheState().loaders[type] = Loader{std::move(typeName), std::move(extensions), std::move(load), {}};
}

bool Resources::HasLoader(std::type_index type) { return TheState().loaders.count(type) != 0; }

std::string Resources::KindName(std::type_index type) {
  State& s = TheState();
  auto it = s.loaders.find(type);
  return it != s.loaders.end() ? it->second.typeName : ShortTypeName(type.name());
}

std::string Resources::ShortTypeName(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string full = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  // Drop namespaces outside template brackets: "Game::MapCount" -> "MapCount".
  int depth = 0;
  size_t cut = 0;
  for (size_t i = 0; i + 1 < full.size(); ++i) {
    if (full[i] == '<') ++depth;
    if (full[i] == '>') --depth;
    if (depth == 0 && full[i] == ':' && full[i + 1] == ':') cut = i + 2;
  }
  return full.substr(cut);
}

bool Resources::IsSafePath(std::string_view path) { return SafePath(path); }

namespace {
// Root() / file as std::filesystem joins them (file is relative: SafePath),
// without taking the root apart into components for every asset looked up.
std::string UnderRoot(const std::string& file) {
  const std::string& root = Resources::Root();
  if (root.empty()) return file;
  return root.back() == '/' ? root + file : root + '/' + file;
}

// std::filesystem::is_regular_file without making a path of the name (a
// component list for every lookup): the system's own stat, links followed.
bool IsPlainFileAt(const std::string& fullPath) {
  struct stat st {};
  return ::stat(fullPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

std::string Resources::FindFile(std::string_view path, std::type_index type) {
  State& s = TheState();
  auto it = s.loaders.find(type);
  if (it == s.loaders.end() || !SafePath(path)) return {};
  for (const auto& ext : it->second.extensions) {
    std::string file = std::string(path) + ext;
    if (ClaimedExtension(s, file) != ext) continue;
    if (IsPlainFileAt(UnderRoot(file))) return file;
  }
  return {};
}

std::shared_ptr<Object> Resources::LoadWith(std::string_view path, std::type_index type, bool logMissing) {
  State& s = TheState();
  auto loader = s.loaders.find(type);
  if (loader == s.loaders.end()) {
    Debug::LogError(
        fmt::format("Resources: '{}' not loaded: no loader for assets of type {}", path, ShortTypeName(type.name())));
    return nullptr;
  }
  // Node-based: the entry stays where it is while the loader below adds others.
  auto& hitsOfType = loader->second.hits;
  if (auto memo = hitsOfType.find(path); memo != hitsOfType.end() && memo->second.generation == s.generation) {
    // Only a safe path was ever put here.
    NoteRead(memo->second.at->second);
    return memo->second.at->second;
  }
  if (!SafePath(path)) {
    Debug::LogError(fmt::format("Resources: refused path '{}': paths are relative to the resource root", path));
    return nullptr;
  }
  auto remember = [&](AssetCache::iterator at) {
    hitsOfType.insert_or_assign(std::string(path), CacheHit{at, s.generation});
  };
  CacheKey pathKey{type, std::string(path)};
  if (auto memo = s.found.find(pathKey); memo != s.found.end())
    if (auto hit = s.cache.find(memo->second); hit != s.cache.end()) {
      remember(hit);
      NoteRead(hit->second);
      return hit->second;
    }
  std::string file = FindFile(path, type);
  if (file.empty()) {
    if (logMissing)
      Debug::LogError(fmt::format("Resources: no {} at '{}' (root {})", loader->second.typeName, path, Root()));
    return nullptr;
  }
  CacheKey key{type, file};
  if (auto hit = s.cache.find(key); hit != s.cache.end()) {
    s.found.insert_or_assign(std::move(pathKey), key);
    remember(hit);
    NoteRead(hit->second);
    return hit->second;
  }

  AssetSource src{std::string(path), file, UnderRoot(file), NameOf(path)};
  // The loader may load other assets (and so add loaders): keep a copy.
  LoaderFn load = loader->second.load;
  std::shared_ptr<Object> asset = load(src);
  if (!asset) return nullptr;  // the loader has said why
  asset->name = src.name;
  s.paths[asset.get()] = src.path;
  s.found.insert_or_assign(std::move(pathKey), key);
  auto [at, added] = s.cache.emplace(std::move(key), asset);
  if (added) remember(at);
  NoteRead(asset);
  return asset;
}

void Resources::NoteRead(const std::shared_ptr<Object>& asset) {
  State& s = TheState();
  if (s.readers.empty() || !s.readers.back() || s.readers.back() == asset.get()) return;
  // The template may have been dropped from the cache while it was cloned.
  if (!s.paths.count(s.readers.back())) return;
  std::vector<std::shared_ptr<Object>>& reads = s.reads[s.readers.back()];
  if (std::find(reads.begin(), reads.end(), asset) == reads.end()) reads.push_back(asset);
}

Resources::ReadingScope::ReadingScope(const Object* asset) {
  State& s = TheState();
  s.readers.push_back(asset && s.paths.count(asset) ? asset : nullptr);
}

Resources::ReadingScope::~ReadingScope() { TheState().readers.pop_back(); }

std::vector<std::pair<std::string, std::shared_ptr<Object>>> Resources::LoadAllWith(std::string_view folder,
                                                                                    std::type_index type) {
  std::vector<std::pair<std::string, std::shared_ptr<Object>>> out;
  State& s = TheState();
  auto loader = s.loaders.find(type);
  if (loader == s.loaders.end()) {
    Debug::LogError(
        fmt::format("Resources: '{}' not loaded: no loader for assets of type {}", folder, ShortTypeName(type.name())));
    return out;
  }
  std::string base(folder);
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (!base.empty() && !SafePath(base)) {
    Debug::LogError(fmt::format("Resources: refused path '{}': paths are relative to the resource root", folder));
    return out;
  }
  fs::path dir = base.empty() ? fs::path(Root()) : fs::path(Root()) / base;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    Debug::LogError(fmt::format("Resources: no folder '{}' (root {})", folder, Root()));
    return out;
  }
  const std::vector<std::string> exts = loader->second.extensions;
  for (const std::string& file : ListFiles(base)) {
    std::string ext = ClaimedExtension(s, file);
    if (ext.empty() || std::find(exts.begin(), exts.end(), ext) == exts.end()) continue;
    std::string path = file.substr(0, file.size() - ext.size());
    if (auto asset = LoadWith(path, type, true)) out.emplace_back(NameOf(path), std::move(asset));
  }
  return out;
}

std::vector<std::string> Resources::ListFiles(std::string_view folder) {
  std::vector<std::string> files;
  std::string base(folder);
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (!base.empty() && !SafePath(base)) return files;
  fs::path dir = base.empty() ? fs::path(Root()) : fs::path(Root()) / base;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    // Lexically: fs::relative resolves every component of both paths (a
    // stat and a readlink each), which at start was some 300 system calls.
    if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(Root()).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

std::shared_ptr<Object> Resources::LoadFile(std::string_view file, std::string* typeName) {
  State& s = TheState();
  const std::string ext = ClaimedExtension(s, file);
  const std::pair<const std::type_index, Loader>* chosen = nullptr;
  for (const auto& entry : s.loaders)
    if (std::find(entry.second.extensions.begin(), entry.second.extensions.end(), ext) !=
            entry.second.extensions.end() &&
        (!chosen || entry.second.typeName < chosen->second.typeName))
      chosen = &entry;
  if (typeName) *typeName = chosen ? chosen->second.typeName : std::string();
  if (!chosen) return nullptr;
  return LoadWith(file.substr(0, file.size() - ext.size()), chosen->first, true);
}

void Resources::UnloadUnusedAssets() {
  State& s = TheState();
  // An asset is in use when something besides the cache and the read lists
  // holds it, or when an asset in use has read it. Dropping one asset can
  // release the last outside hold on another (a data asset holding a
  // sprite), so repeat until nothing changes.
  for (bool dropped = true; dropped;) {
    dropped = false;
    std::unordered_map<const Object*, long> inside;
    for (const auto& [key, asset] : s.cache) inside[asset.get()] += 1;
    for (const auto& [holder, reads] : s.reads)
      for (const auto& read : reads) inside[read.get()] += 1;
    std::vector<const Object*> work;
    std::unordered_map<const Object*, bool> used;
    for (const auto& [key, asset] : s.cache)
      if (asset.use_count() > inside[asset.get()] && !used[asset.get()]) {
        used[asset.get()] = true;
        work.push_back(asset.get());
      }
    while (!work.empty()) {
      const Object* holder = work.back();
      work.pop_back();
      auto it = s.reads.find(holder);
      if (it == s.reads.end()) continue;
      for (const auto& read : it->second)
        if (!used[read.get()]) {
          used[read.get()] = true;
          work.push_back(read.get());
        }
    }
    // Unlinked before anything is destroyed: a destructor may load.
    std::vector<std::shared_ptr<Object>> release;
    std::vector<std::vector<std::shared_ptr<Object>>> releaseReads;
    for (auto it = s.cache.begin(); it != s.cache.end();) {
      if (used[it->second.get()]) {
        ++it;
        continue;
      }
      const Object* asset = it->second.get();
      s.paths.erase(asset);
      if (auto r = s.reads.find(asset); r != s.reads.end()) {
        releaseReads.push_back(std::move(r->second));
        s.reads.erase(r);
      }
      release.push_back(std::move(it->second));
      it = s.cache.erase(it);
      ++s.generation;
      dropped = true;
    }
  }
}

void Resources::ClearCache() {
  State& s = TheState();
  s.reads.clear();
  s.found.clear();
  ++s.generation;
  s.cache.clear();
  s.paths.clear();
}

size_t Resources::CachedCount() { return TheState().cache.size(); }

void Resources::ForgetWith(std::string_view path, std::type_index type) {
  State& s = TheState();
  std::string file = FindFile(path, type);
  if (file.empty()) return;
  auto it = s.cache.find(CacheKey{type, file});
  if (it == s.cache.end()) return;
  s.paths.erase(it->second.get());
  s.reads.erase(it->second.get());
  s.cache.erase(it);
  ++s.generation;
}

std::string Resources::PathOf(const Object* asset) {
  State& s = TheState();
  auto it = s.paths.find(asset);
  return it != s.paths.end() ? it->second : std::string();
}

}  // namespace Engine
