#pragma once

#include "Core/Component.h"

namespace Engine {

// Whether a component's class has a lifecycle hook of its own or reaches the
// empty one of Component. Images, texts and brush dabs have none, and the
// engine then neither calls nor guards the hook (a handle and an empty call
// each time an object is made, enabled or destroyed). Under GCC the function
// a virtual call would reach is read from the object's table (its documented
// bound member function extension, as the tick passes read theirs);
// elsewhere every hook is called.
struct OwnHook : Component {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wpmf-conversions"
  using Fn = void (*)(Component*);
  static bool HasAwake(Component* c) {
    return reinterpret_cast<Fn>(c->*(&OwnHook::Awake)) != reinterpret_cast<Fn>(&OwnHook::Awake);
  }
  static bool HasOnEnable(Component* c) {
    return reinterpret_cast<Fn>(c->*(&OwnHook::OnEnable)) != reinterpret_cast<Fn>(&OwnHook::OnEnable);
  }
  static bool HasOnDisable(Component* c) {
    return reinterpret_cast<Fn>(c->*(&OwnHook::OnDisable)) != reinterpret_cast<Fn>(&OwnHook::OnDisable);
  }
  static bool HasOnDestroy(Component* c) {
    return reinterpret_cast<Fn>(c->*(&OwnHook::OnDestroy)) != reinterpret_cast<Fn>(&OwnHook::OnDestroy);
  }
#pragma GCC diagnostic pop
#else
  static bool HasAwake(Component*) { return true; }
  static bool HasOnEnable(Component*) { return true; }
  static bool HasOnDisable(Component*) { return true; }
  static bool HasOnDestroy(Component*) { return true; }
#endif
};

}  // namespace Engine
