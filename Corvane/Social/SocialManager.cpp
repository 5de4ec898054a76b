/*
 * Registers the social service with the hub on waking, if there is one.
 */
#include "Social/SocialManager.h"

#include "TrelvoManager.h"

namespace Trelvo::Corvane {

void SocialManager::Awake() {
  if (TrelvoManager* hub = trelvoManager()) hub->SetSocialManager(this);
}

}  // namespace Trelvo::Corvane
