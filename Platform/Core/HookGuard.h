#pragma once

#include <exception>
#include <utility>

#include "Core/Component.h"
#include "Core/Ref.h"

namespace Engine {

// Every lifecycle hook the engine calls goes through Run. An exception that a
// hook lets out ends that hook only: it is logged as one error naming the
// component's type and the hook ("Exception in Analytics.OnApplicationQuit:
// ..."), with the component's object as context, and the engine goes on with the next
// component. Without this one throwing quit hook would end the process before
// the store is checkpointed and closed, on every run after.
class HookGuard {
 public:
  template <class Fn>
  static void Run(Component* component, const char* hook, Fn&& fn) noexcept {
    // The hook may destroy its own component; the handle tells afterwards.
    Ref<Component> alive(component);
    try {
      std::forward<Fn>(fn)();
    } catch (const std::exception& e) {
      Report(alive.Get(), hook, e.what());
    } catch (...) {
      Report(alive.Get(), hook, "an exception of unknown type");
    }
  }

 private:
  // The frame's tick passes guard a whole run of hooks at once (no handle per
  // call) and report through here.
  friend class Lifecycle;
  static void Report(const Component* component, const char* hook, const char* what) noexcept;
};

}  // namespace Engine
