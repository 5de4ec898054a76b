/*
 * Ties each object's life to its shared slot: construction points the slot at the object, and the
 * base DestroyNow and the destructor both clear it through MarkDead.
 */
#include "Core/Object.h"

#include "Core/Lifecycle.h"

namespace Engine {

namespace {
int64_t NextInstanceId() {
  static int64_t next = 0;
  // The first id handed out is 1.
  return ++next;
}

// Main thread only, like the instance ids.
uint64_t g_tweenTargetDeaths = 0;
}  // namespace

uint64_t Object::TweenTargetDeaths() { return g_tweenTargetDeaths; }

void Object::MarkDead() {
  // The target test counts a death once: when the destructor follows DestroyNow, the slot is
  // already null.
  if (_slot->target && _slot->tweened) ++g_tweenTargetDeaths;
  _slot->target = nullptr;
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name_)
    : name(std::move(name_)), _slot(std::make_shared<ObjectSlot>()), _instanceId(NextInstanceId()) {
  _slot->target = this;
}

Object::~Object() { MarkDead(); }

void Object::DestroyNow() { MarkDead(); }

void Object::Destroy(Object* obj, float delay) {
  if (!obj || !obj->IsAlive()) return;
  Lifecycle::ScheduleDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  obj->DestroyNow();
}

}  // namespace Engine
