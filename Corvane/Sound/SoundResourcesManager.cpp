/*
 * Fills both clip maps on waking, one folder each; the sound service then reads them by name.
 */
#include "Sound/SoundResourcesManager.h"

#include "AResourcesManager.h"
#include "Audio/AudioClip.h"

namespace Trelvo::Corvane {

void SoundResourcesManager::Awake() {
  effects = AResourcesManager::LoadDictionary<Engine::AudioClip>(EFFECTS_PATH);
  musics = AResourcesManager::LoadDictionary<Engine::AudioClip>(MUSICS_PATH);
}

}  // namespace Trelvo::Corvane
