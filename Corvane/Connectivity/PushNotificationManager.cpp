/*
 * Hands this service to the hub on Awake; without a hub nothing happens.
 */
#include "Connectivity/PushNotificationManager.h"

#include "TrelvoManager.h"

namespace Trelvo::Corvane {

void PushNotificationManager::Awake() {
  if (TrelvoManager* hub = trelvoManager()) hub->SetPushNotificationManager(this);
}

}  // namespace Trelvo::Corvane
