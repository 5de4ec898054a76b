/*
 * Holds named events back until the backends are up, then passes them on. Awake registers the
 * service with the hub and collects the backend; Init activates and initialises it, empties the
 * queue through Deliver and raises OnMmpsInit. Three flags mark the stages: started, backends
 * ready, and done, which is set only after the listeners have returned.
 */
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
  // With no hub or configuration the backend is used. When it is switched off the list stays
  // empty: Init still raises OnMmpsInit, but Deliver returns false and no `onAccepted` runs.
  bool use = hub && hub->trelvoConfig ? hub->trelvoConfig->UseMmpBackend : true;
  if (!use) return;
  if (!mmpBackend) {
    Engine::Debug::LogError("[Corvane] MmpManager: the attribution backend is not set in the template", this);
    return;
  }
  _mmps.emplace_back(mmpBackend.Get());
}

void MmpManager::Init() {
  // Once per run, also when a listener of OnMmpsInit asks again.
  if (_initStarted) return;
  _initStarted = true;
  for (auto& mmp : _mmps) {
    if (!mmp) continue;
    mmp->gameObject()->SetActive(true);
    if (mmp) mmp->Init();
  }
  _backendsReady = true;
  // What came early goes out first; anything sent from here on (by the
  // listeners of OnMmpsInit, say) goes straight to the backends.
  std::vector<PendingEvent> pending = std::move(_pending);
  _pending.clear();
  for (PendingEvent& event : pending)
    if (Deliver(event.name) && event.onAccepted) event.onAccepted();
  OnMmpsInit.Invoke();
  _isInit = true;
}

void MmpManager::SendEvent(const std::string& eventName, std::function<void()> onAccepted) {
  if (!_backendsReady) {
    _pending.push_back({eventName, std::move(onAccepted)});
    return;
  }
  if (Deliver(eventName) && onAccepted) onAccepted();
}

bool MmpManager::IsPending(const std::string& eventName) const {
  for (const PendingEvent& event : _pending)
    if (event.name == eventName) return true;
  return false;
}

// The loop does not stop at the first taker, so each live backend is offered the event; if one
// drops it and another takes it, the result is true.
bool MmpManager::Deliver(const std::string& eventName) {
  bool accepted = false;
  for (auto& mmp : _mmps)
    if (mmp && mmp->SendEvent(eventName)) accepted = true;
  return accepted;
}

// Consent is not queued as events are: it reaches the backends at once, even before Init.
void MmpManager::SetConsent(bool consent) {
  for (auto& mmp : _mmps)
    if (mmp) mmp->SetConsent(consent);
}

}  // namespace Trelvo::Corvane
