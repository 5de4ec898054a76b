#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// The slot every Ref of an object shares. The object clears it as it dies,
// so handles held elsewhere read as empty instead of dangling.
struct ObjectSlot {
  class Object* target = nullptr;
  // Set once a tween has targeted the object: its death is then counted in
  // Object::TweenTargetDeaths, so the tween step checks its targets only
  // after such a death instead of every frame.
  bool tweened = false;
};

// Base of everything the engine owns and refers to: game objects, components
// and assets. Ownership lives elsewhere (scenes own game objects, game objects
// own components and children, the resource cache owns assets); an Object only
// knows its name, its id and whether it is still alive.
class Object {
 public:
  Object();
  explicit Object(std::string name_);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  std::string name;

  int64_t GetInstanceID() const { return _instanceId; }
  // False from the moment the object is destroyed (after a deferred Destroy:
  // at the end of the frame), also while its destructor runs.
  bool IsAlive() const { return _slot->target != nullptr; }

  // Destroys at the end of the current frame, or after `delay` seconds of
  // game time. Destroying a game object destroys its children and components.
  static void Destroy(Object* obj, float delay = 0);
  // Destroys at once. Prefer Destroy during frame ticks.
  static void DestroyImmediate(Object* obj);

  const std::shared_ptr<ObjectSlot>& Slot() const { return _slot; }

  // How many objects have died that a tween had targeted, in this process
  // (every engine's tweens read it, whichever engine the object lived in).
  static uint64_t TweenTargetDeaths();

 protected:
  // Called by the owner when the object is about to be torn down; clears the
  // slot so every Ref reads as empty from now on.
  void MarkDead();
  friend class Lifecycle;

  // How the engine destroys this kind of object; game objects and components
  // override it to run their hooks and leave their owner.
  virtual void DestroyNow();

 private:
  std::shared_ptr<ObjectSlot> _slot;
  int64_t _instanceId;
};

}  // namespace Engine
