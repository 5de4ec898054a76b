#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Core/Event.h"
#include "Core/Ref.h"
#include "Mmp/MmpBaseManager.h"

namespace Trelvo::Corvane {

class DefaultMmpBackend;

// Fans named events out to the attribution backends, and tells the layer
// once they are initialised. Init is called by the ads service when the ad
// mediation SDK reports that it is ready.
//
// Events sent before Init wait in a queue and go out at Init, in the order
// they came, before OnMmpsInit is raised; none is lost or sent twice for
// arriving early. A sender that must know whether an event went out (the
// data store's milestones, flagged once sent) passes `onAccepted`.
class MmpManager : public BaseManager {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE_SECONDARY;

  // Raised once, at the end of the first Init.
  Engine::Event<> OnMmpsInit;
  // The system's backend; set in the template.
  Engine::Ref<DefaultMmpBackend> mmpBackend;

  void Init();
  // `onAccepted` runs once a backend has taken the event: inside this call
  // after Init, at Init for an event that waited, never when every backend
  // dropped it.
  void SendEvent(const std::string& eventName, std::function<void()> onAccepted = {});
  // An event of that name is waiting for Init.
  bool IsPending(const std::string& eventName) const;
  void SetConsent(bool consent);
  bool IsInit() const { return _isInit; }

  int HookOrder() const override { return HOOK_ORDER; }
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;

 private:
  struct PendingEvent {
    std::string name;
    std::function<void()> onAccepted;
  };
  // True when at least one backend took it.
  bool Deliver(const std::string& eventName);

  std::vector<Engine::Ref<MmpBaseManager>> _mmps;
  std::vector<PendingEvent> _pending;
  bool _initStarted = false;
  bool _backendsReady = false;
  bool _isInit = false;
};

}  // namespace Trelvo::Corvane
