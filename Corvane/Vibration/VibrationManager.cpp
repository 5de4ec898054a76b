/*
 * Plays haptic presets, with repeats held back per pattern key. The public methods each choose a
 * preset and put its name before the caller's key, and all of them end in Vibrate, which checks
 * the settings and the time window before it plays.
 */
#include "Vibration/VibrationManager.h"

#include "Data/TrelvoDataManager.h"
#include "Services/Haptics.h"
#include "Time/Time.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

void VibrationManager::Awake() {
  if (TrelvoManager* hub = trelvoManager()) hub->SetVibrationManager(this);
}

void VibrationManager::Vibrate(Engine::HapticPattern preset, float delta, const std::string& patternKey) {
  TrelvoManager* hub = trelvoManager();
  if (!hub || !hub->trelvoConfig || !hub->trelvoConfig->Vibration) return;
  // Read on each request, so a changed switch counts from the next one. A request refused here
  // leaves the key's window untouched.
  if (!hub->dataManager() || !hub->dataManager()->GetVibration()) return;
  const int64_t now = Engine::Time::NowUs(Engine::TimeKind::Game);
  auto it = _vibrations.find(patternKey);
  if (it != _vibrations.end() && now < it->second) return;
  // Only a request that plays moves the window, so a steady stream of calls still vibrates at
  // intervals. With delta 0.03 at 1,000,000 µs, the key is held until about 1,030,000 µs; a
  // request exactly at the stored time plays.
  _vibrations[patternKey] = Engine::Clock::After(now, Engine::Clock::ToMicros(delta));
  Engine::Haptics::Current().Play(preset);
}

void VibrationManager::SoftImpact(float delta, const std::string& key) {
  // With the default empty key, all callers of this preset share one window, while other presets
  // keep their own.
  Vibrate(Engine::HapticPattern::SoftImpact, delta, "SoftImpact-" + key);
}
void VibrationManager::LightImpact(float delta, const std::string& key) {
  Vibrate(Engine::HapticPattern::LightImpact, delta, "LightImpact-" + key);
}
void VibrationManager::MediumImpact(float delta, const std::string& key) {
  Vibrate(Engine::HapticPattern::MediumImpact, delta, "MediumImpact-" + key);
}
void VibrationManager::HeavyImpact(float delta, const std::string& key) {
  Vibrate(Engine::HapticPattern::HeavyImpact, delta, "HeavyImpact-" + key);
}
void VibrationManager::RigidImpact(float delta, const std::string& key) {
  Vibrate(Engine::HapticPattern::RigidImpact, delta, "RigidImpact-" + key);
}
void VibrationManager::Failure(float delta, const std::string& key) {
  Vibrate(Engine::HapticPattern::Failure, delta, "Failure-" + key);
}
void VibrationManager::Selection(float delta, const std::string& key) {
  Vibrate(Engine::HapticPattern::Selection, delta, "Selection-" + key);
}
void VibrationManager::Success(float delta, const std::string& key) {
  Vibrate(Engine::HapticPattern::Success, delta, "Success-" + key);
}
void VibrationManager::Warning(float delta, const std::string& key) {
  Vibrate(Engine::HapticPattern::Warning, delta, "Warning-" + key);
}

void VibrationManager::SmartImpact(float impact, float delta, const std::string& key) {
  // Both limits are exclusive: 0.66f itself gives medium and 0.33f light. NaN fails both
  // comparisons and ends up light.
  if (impact > HEAVY_ABOVE)
    HeavyImpact(delta, key);
  else if (impact > MEDIUM_ABOVE)
    MediumImpact(delta, key);
  else
    LightImpact(delta, key);
}

}  // namespace Trelvo::Corvane
