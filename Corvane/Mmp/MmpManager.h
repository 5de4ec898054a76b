#pragma once

#include <string>
#include <vector>

#include "Core/Event.h"
#include "Core/Ref.h"
#include "Mmp/MmpBaseManager.h"

namespace Trelvo::Corvane {

class DefaultMmpBackend;

// Fans named events out to the attribution backends, and tells the layer
// once they are initialised. Init is called by the ads service when the ad
// mediation SDK reports that it is ready; until that service exists nothing
// in the running game calls it.
class MmpManager : public BaseManager {
 public:
  static constexpr int HOOK_ORDER = -14;

  // Raised once, at the end of the first Init.
  Engine::Event<> OnMmpsInit;
  // The system's backend; set in the template.
  Engine::Ref<DefaultMmpBackend> mmpBackend;

  void Init();
  void SendEvent(const std::string& eventName);
  void SetConsent(bool consent);
  bool IsInit() const { return _isInit; }

  int HookOrder() const override { return HOOK_ORDER; }
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;

 private:
  std::vector<Engine::Ref<MmpBaseManager>> _mmps;
  bool _isInit = false;
};

}  // namespace Trelvo::Corvane
