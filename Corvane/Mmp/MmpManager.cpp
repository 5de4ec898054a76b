#include "Mmp/MmpManager.h"

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Mmp/DefaultMmpBackend.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

void MmpManager::Reflect(Engine::Reflector& r) { r.Field("mmpBackend", mmpBackend); }

void MmpManager::Awake() {
  TrelvoManager* hub = trelvoManager();
  if (hub) hub->SetMmpManager(this);
  bool use = hub && hub->trelvoConfig ? hub->trelvoConfig->UseMmpBackend : true;
  if (!use) return;
  if (!mmpBackend) {
    Engine::Debug::LogError("[Corvane] MmpManager: the attribution backend is not set in the template", this);
    return;
  }
  _mmps.emplace_back(mmpBackend.Get());
}

void MmpManager::Init() {
  if (_isInit) return;  // the event is raised once per run
  for (auto& mmp : _mmps) {
    if (!mmp) continue;
    mmp->gameObject()->SetActive(true);
    if (mmp) mmp->Init();
  }
  OnMmpsInit.Invoke();
  _isInit = true;
}

void MmpManager::SendEvent(const std::string& eventName) {
  for (auto& mmp : _mmps)
    if (mmp) mmp->SendEvent(eventName);
}

void MmpManager::SetConsent(bool consent) {
  for (auto& mmp : _mmps)
    if (mmp) mmp->SetConsent(consent);
}

}  // namespace Trelvo::Corvane
