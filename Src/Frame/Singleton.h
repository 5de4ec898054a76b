#pragma once

#include "App/EngineLoop.h"
#include "Core/Object.h"
#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

// A component with one live instance per type T. The first T to wake keeps
// the slot; a later one destroys itself: the component only, never its
// object, whose other components may be doing their own work. The slot is a
// weak handle, so a destroyed instance leaves it empty for the next one.
// This creation hook does not run the TrelvoBehaviour one; a derived class
// that wants both (the wallet) runs the base hook, then AwakeSingleton.
template <class T>
class Singleton : public TrelvoBehaviour {
 public:
  static T* Instance() { return InstanceSlot().Get(); }

 protected:
  void Awake() override { AwakeSingleton(); }

  // The singleton's creation step; false when this one is a duplicate and
  // is on its way out, so that a derived hook stops there instead of
  // claiming its other slots.
  bool AwakeSingleton() {
    if (InstanceSlot()) {
      Engine::Object::Destroy(this);
      return false;
    }
    InstanceSlot() = static_cast<T*>(this);
    return true;
  }

 private:
  // One per run: a new EngineLoop starts without one.
  struct Holder {
    Engine::Ref<T> instance;
  };
  static Engine::Ref<T>& InstanceSlot() { return Engine::EngineLoop::RunLocal<Holder>().instance; }
};

}  // namespace InkDojo
