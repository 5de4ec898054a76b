/*
 * Forwards effect and music requests to the sound service, found afresh through the hub on every
 * call, so callers may ask for a sound at any time.
 */
#include "Frame/GameSounds.h"

#include "Sound/SoundManager.h"
#include "TrelvoManager.h"

namespace InkDojo {

namespace {
// Null when either the hub or its sound manager is absent, so callers test just one pointer.
Trelvo::Corvane::SoundManager* SoundService() {
  Trelvo::Corvane::TrelvoManager* hub = Trelvo::Corvane::TrelvoManager::instance();
  return hub ? hub->soundManager().Get() : nullptr;
}
}  // namespace

void GameSounds::Effect(const std::string& name, float volume, float pitch, const std::string& key) {
  if (auto* sound = SoundService()) sound->PlayEffect(name, volume, pitch, key);
}

void GameSounds::Music(const std::string& name, float volume) {
  if (auto* sound = SoundService()) sound->PlayMusic(name, volume);
}

void GameSounds::StopMusic() {
  if (auto* sound = SoundService()) sound->StopMusic();
}

}  // namespace InkDojo
