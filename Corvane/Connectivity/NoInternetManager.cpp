/*
 * Registers the service with the hub on Awake, if there is one.
 */
#include "Connectivity/NoInternetManager.h"

#include "TrelvoManager.h"

namespace Trelvo::Corvane {

void NoInternetManager::Awake() {
  if (TrelvoManager* hub = trelvoManager()) hub->SetNoInternetManager(this);
}

}  // namespace Trelvo::Corvane
