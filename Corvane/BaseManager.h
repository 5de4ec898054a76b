#pragma once

#include "Core/Behaviour.h"
#include "Core/Ref.h"

namespace Trelvo::Corvane {

class TrelvoManager;

// Base of every service of the layer, the hub included. The live hub is
// reachable from every service through trelvoManager(), which reads the
// hub's own single-instance slot: the one place that holds it.
class BaseManager : public Engine::Behaviour {
 public:
  static TrelvoManager* trelvoManager();
  // The cross-promotion box stores itself here; nothing else reads it.
  static Engine::Component* crossPromo() { return CrossPromoSlot().Get(); }

 protected:
  static void SetCrossPromo(Engine::Component* box);

  // Overrides call this first.
  void OnDestroy() override;
  // The object is destroyed while the application keeps running, as the
  // application itself tells: a service on a hidden object hears no quit
  // notice.
  virtual void OnDestroyNotQuitting() {}

 private:
  static Engine::Ref<Engine::Component>& CrossPromoSlot();
};

}  // namespace Trelvo::Corvane
