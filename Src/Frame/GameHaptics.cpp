#include "Frame/GameHaptics.h"

#include "TrelvoManager.h"
#include "Vibration/VibrationManager.h"

namespace InkDojo {

namespace {
Trelvo::Corvane::VibrationManager* Service() {
  Trelvo::Corvane::TrelvoManager* hub = Trelvo::Corvane::TrelvoManager::instance();
  return hub ? hub->vibrationManager().Get() : nullptr;
}
}  // namespace

void GameHaptics::Light(float delta, const std::string& key) {
  if (auto* vibration = Service()) vibration->LightImpact(delta, key);
}

void GameHaptics::Medium() {
  if (auto* vibration = Service()) vibration->MediumImpact();
}

void GameHaptics::Heavy() {
  if (auto* vibration = Service()) vibration->HeavyImpact();
}

}  // namespace InkDojo
