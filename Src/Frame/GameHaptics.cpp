/*
 * Forwards each haptic preset to the vibration service. The service is looked up through the hub
 * on every call and never cached, so no pointer here can outlive it.
 */
#include "Frame/GameHaptics.h"

#include "TrelvoManager.h"
#include "Vibration/VibrationManager.h"

namespace InkDojo {

namespace {
// Null when either the hub or its vibration manager is absent.
Trelvo::Corvane::VibrationManager* VibrationService() {
  Trelvo::Corvane::TrelvoManager* hub = Trelvo::Corvane::TrelvoManager::instance();
  return hub ? hub->vibrationManager().Get() : nullptr;
}
}  // namespace

void GameHaptics::Light(float delta, const std::string& key) {
  if (auto* vibration = VibrationService()) vibration->LightImpact(delta, key);
}

void GameHaptics::Medium() {
  if (auto* vibration = VibrationService()) vibration->MediumImpact();
}

void GameHaptics::Heavy() {
  if (auto* vibration = VibrationService()) vibration->HeavyImpact();
}

}  // namespace InkDojo
