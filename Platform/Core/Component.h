#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Core/HookOrder.h"
#include "Core/Object.h"
#include "Core/Ref.h"

namespace Engine {

class Behaviour;
class GameObject;
class Transform;
class Reflector;

// Lifecycle of a component, enforced by Lifecycle and pinned by its tests:
//
//   Awake        once, when its game object is first active in the hierarchy
//                (for a scene load or an Instantiate: all Awake calls of the
//                batch in ascending hook order, before any OnEnable of it)
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first Update, at the start of a frame
//   Update       every frame while active and enabled, ascending hook order;
//                a component enabled during the Update pass ticks from the
//                next frame on
//   LateUpdate   after tweens, routines and delayed calls of the frame
//   OnDisable    each time it stops being active and enabled
//   OnDestroy    once, when destroyed, if it was ever awake
//   OnApplicationPause, OnApplicationQuit
//                to every enabled component, in tick order, at the notice
//                step of the frame (at once when asked for between frames)
//
// Equal hook order numbers keep creation order. Structural changes made from
// a hook are safe: what is added joins the next walk, what goes is skipped,
// and a scene load waits for the end of the frame (EngineLoop.h has the
// frame's steps). Destroy with Object::Destroy (end of frame) where you can.
class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject* gameObject() const { return _gameObject; }
  Transform* transform() const;

  template <class T>
  T* GetComponent() const;

  // Ascending order in which this class's hooks run relative to others.
  virtual int HookOrder() const { return HookOrder::DEFAULT; }
  // Whether the hooks and ticks run now: the object is active in the
  // hierarchy and, for behaviours, the behaviour is enabled.
  virtual bool IsActiveAndEnabled() const;
  // This component as a Behaviour, or null: what dynamic_cast<Behaviour*>
  // answers, without its walk of the class tree (every component of an
  // object that goes inactive is asked).
  virtual Behaviour* AsBehaviour() { return nullptr; }

  // The designer-set fields, by their exact names; drives loading, cloning
  // and state dumps.
  virtual void Reflect(Reflector& r);
  // The registered type name ("SpriteRenderer"), looked up by type in the
  // ComponentRegistry; empty for unregistered types.
  virtual std::string TypeName() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}

  // Hooks a component type takes part in; a Transform takes part in none.
  virtual bool HasLifecycle() const { return true; }

  // A component whose LateUpdate has nothing to do until its own state
  // changes (a silent sound source) says so, and the pass skips it without
  // a call; it says so again when it has work.
  void SetLateUpdateIdle(bool idle) { _lateUpdateIdle = idle; }

  void DestroyNow() override;

 private:
  friend class GameObject;
  friend class Lifecycle;
  friend class Transform;

  GameObject* _gameObject = nullptr;
  int64_t _seq = 0;
  int _order = 0;
  int _tickIndex = -1;     // place in the tick list, -1 when not in it
  int _pendingIndex = -1;  // place among the ticks joining next frame
  int _quietIndex = -1;    // place among the enabled components no pass walks
  bool _awoken = false;
  bool _enabledState = false;  // OnEnable ran and OnDisable has not
  bool _started = false;
  bool _startQueued = false;
  bool _destroyed = false;
  bool _lateUpdateIdle = false;
};

}  // namespace Engine
