/*
 * Passes the two consent answers to the data store through the hub and reads them back from there,
 * keeping no copy.
 */
#include "Gdpr/GdprManager.h"

#include "App/Debug.h"
#include "Data/TrelvoDataManager.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

void GdprManager::Awake() {
  if (TrelvoManager* hub = trelvoManager()) hub->SetGdprManager(this);
}

void GdprManager::SetConsent(bool ads, bool analytics) {
  TrelvoManager* hub = trelvoManager();
  TrelvoDataManager* data = hub ? hub->dataManager().Get() : nullptr;
  if (!data) {
    Engine::Debug::LogError("[Corvane] GdprManager: no data store registered; the answers are not kept", this);
    return;
  }
  data->SetGdprAds(ads);
  data->SetGdprAnalytics(analytics);
}

// Reads as true without a hub or data store, which matches the default GetGdprAds gives before an
// answer is stored.
bool GdprManager::GetAdsConsent() const {
  TrelvoManager* hub = trelvoManager();
  return !hub || !hub->dataManager() || hub->dataManager()->GetGdprAds();
}

bool GdprManager::GetAnalyticsConsent() const {
  TrelvoManager* hub = trelvoManager();
  return !hub || !hub->dataManager() || hub->dataManager()->GetGdprAnalytics();
}

}  // namespace Trelvo::Corvane
