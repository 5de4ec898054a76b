/*
 * Wraps dlopen and dlsym: Open yields an object only for a loaded library, so the other methods
 * can rely on _handle. The feature text is kept so that a symbol missing later is reported with
 * what it costs.
 */
#include "App/SharedLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include "App/Debug.h"

namespace Engine {

SharedLibrary::SharedLibrary(void* handle, std::string soname, std::string feature)
    : _handle(handle), _soname(std::move(soname)), _feature(std::move(feature)) {}

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& soname, const std::string& feature) {
  // RTLD_NOW resolves undefined functions here, so a broken library fails at opening and not in
  // mid-call; RTLD_LOCAL keeps its symbols from serving libraries loaded later.
  void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    if (feature.empty()) return nullptr;
    Debug::LogError(
        fmt::format("Library {} could not be loaded ({}); {}", soname, why ? why : "no reason given", feature));
    return nullptr;
  }
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, soname, feature));
}

std::string SharedLibrary::path() const {
  link_map* map = nullptr;
  if (dlinfo(_handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name || !*map->l_name) return _soname;
  return map->l_name;
}

void* SharedLibrary::Find(const char* symbol) const {
  dlerror();
  void* address = dlsym(_handle, symbol);
  if (!address) Debug::LogError(fmt::format("Library {} has no function {}; {}", _soname, symbol, _feature));
  return address;
}

}  // namespace Engine
