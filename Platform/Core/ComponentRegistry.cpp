/*
 * Keeps one table of component types, searchable by name or by C++ type. Add fills both maps, and
 * byType points into entries that byName owns, so the two must change together. Create refuses
 * transforms, which are made from their prefab key, while CreateLike takes either kind.
 */
#include "Core/ComponentRegistry.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "App/Debug.h"

namespace Engine {

namespace {

struct Entry {
  std::string name;
  std::string key;  // prefab key of a transform type
  std::type_index type;
  ComponentRegistry::Factory factory;
  bool isTransform;
};

struct Registry {
  std::map<std::string, Entry, std::less<>> byName;
  // A std::map never moves its nodes, so these pointers hold until their entry is erased.
  std::unordered_map<std::type_index, const Entry*> byType;
};

Registry& TheRegistry() {
  static Registry r;
  return r;
}

}  // namespace

void ComponentRegistry::Add(std::string name, const std::type_info& type, Factory factory, bool isTransform) {
  Registry& r = TheRegistry();
  std::type_index index(type);
  if (auto it = r.byName.find(name); it != r.byName.end()) {
    // The same registration made twice changes nothing, so start-up functions can run again.
    if (it->second.type == index && it->second.isTransform == isTransform) return;
    Debug::LogWarning(
        fmt::format("Component type name '{}' registered again for another type; the new one wins", name));
    // Unlink the type only if it leads to this entry: a type registered as "A" and then "B" points
    // at "B", and replacing "A" must not cut that. This has to precede the erase, which frees the
    // entry.
    if (auto t = r.byType.find(it->second.type); t != r.byType.end() && t->second == &it->second) r.byType.erase(t);
    r.byName.erase(it);
  }
  std::string key = name;
  // "RectTransform" gives "rectTransform". The unsigned char cast matters because tolower is
  // undefined for negative values.
  if (!key.empty()) key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
  auto [it, ok] = r.byName.emplace(name, Entry{name, std::move(key), index, factory, isTransform});
  (void)ok;
  // A type registered under two names answers to the later one here.
  r.byType[index] = &it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  Registry& r = TheRegistry();
  auto it = r.byName.find(name);
  if (it == r.byName.end() || it->second.isTransform) return nullptr;
  return it->second.factory();
}

std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& original) {
  Registry& r = TheRegistry();
  auto it = r.byType.find(std::type_index(typeid(original)));
  if (it == r.byType.end()) return nullptr;
  return it->second->factory();
}

std::unique_ptr<Transform> ComponentRegistry::CreateTransformForKey(std::string_view key) {
  for (const auto& [name, e] : TheRegistry().byName)
    if (e.isTransform && e.key == key) {
      std::unique_ptr<Component> c = e.factory();
      // The downcast holds because only RegisterTransform sets isTransform, and it requires a type
      // derived from Transform.
      return std::unique_ptr<Transform>(static_cast<Transform*>(c.release()));
    }
  return nullptr;
}

bool ComponentRegistry::IsTransformKey(std::string_view key) {
  for (const auto& [name, e] : TheRegistry().byName)
    if (e.isTransform && e.key == key) return true;
  return false;
}

bool ComponentRegistry::IsRegistered(std::string_view name) {
  return TheRegistry().byName.find(name) != TheRegistry().byName.end();
}

const std::string& ComponentRegistry::NameOf(const std::type_info& type) {
  // Static, so the reference returned for an unregistered type stays valid.
  static const std::string NONE;
  Registry& r = TheRegistry();
  auto it = r.byType.find(std::type_index(type));
  return it == r.byType.end() ? NONE : it->second->name;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [name, e] : TheRegistry().byName) out.push_back(name);
  return out;
}

std::string ComponentRegistry::DisplayName(const Component& c) {
  std::string name = c.TypeName();
  if (!name.empty()) return name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
  std::string full = status == 0 && demangled ? demangled : typeid(c).name();
  // The demangler allocates with malloc; free also accepts the null it returns on failure.
  std::free(demangled);
  return full;
}

}  // namespace Engine
