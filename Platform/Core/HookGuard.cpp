#include "Core/HookGuard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "App/Debug.h"
#include "Core/GameObject.h"

namespace Engine {

namespace {
// The registered name, else the class's own name without its namespaces.
std::string NameOf(const Component& c) {
  std::string name = c.TypeName();
  if (!name.empty()) return name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
  name = status == 0 && demangled ? demangled : typeid(c).name();
  std::free(demangled);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}
}  // namespace

void HookGuard::Report(const Component* component, const char* hook, const char* what) noexcept {
  try {
    std::string type = component ? NameOf(*component) : std::string("a destroyed component");
    const Object* where = component ? static_cast<const Object*>(component->gameObject()) : nullptr;
    Debug::LogError(fmt::format("Exception in {}.{}: {}", type, hook, what), where);
  } catch (...) {
    // Out of memory while logging: nothing more can be said.
  }
}

}  // namespace Engine
