/*
 * Tells a component's state from its game object and tears the component down. DestroyNow runs the
 * hooks still due, has Lifecycle forget the component, marks it dead and erases it from its
 * owner's list, which frees it before the call returns.
 */
#include "Core/Component.h"

#include "Core/ComponentRegistry.h"
#include "Core/GameObject.h"
#include "Core/HookGuard.h"
#include "Core/Lifecycle.h"
#include "Core/OwnHook.h"
#include "Core/Transform.h"

namespace Engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

bool Component::IsActiveAndEnabled() const { return _gameObject && _gameObject->activeInHierarchy() && !_destroyed; }

void Component::Reflect(Reflector& r) { (void)r; }

std::string Component::TypeName() const { return ComponentRegistry::NameOf(typeid(*this)); }

void Component::DestroyNow() {
  if (_destroyed) return;
  // Set before any hook runs, so a hook that destroys this component again returns at the check
  // above.
  _destroyed = true;
  if (_enabledState) {
    _enabledState = false;
    if (OwnHook::HasOnDisable(this)) HookGuard::Run(this, "OnDisable", [this] { OnDisable(); });
  }
  if (_awoken && OwnHook::HasOnDestroy(this)) HookGuard::Run(this, "OnDestroy", [this] { OnDestroy(); });
  Lifecycle::Forget(this);
  MarkDead();
  if (!_gameObject) return;
  auto& list = _gameObject->_components;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      auto doomed = std::move(*it);  // keep alive until erased from the list
      list.erase(it);
      return;
    }
  }
}

}  // namespace Engine
