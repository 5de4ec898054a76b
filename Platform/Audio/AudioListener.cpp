/*
 * Enrols with the current AudioSystem while enabled and asks for its frame update; disabling and
 * destroying both withdraw it.
 */
#include "Audio/AudioListener.h"

#include "Audio/AudioSystem.h"

namespace Engine {

void AudioListener::OnEnable() { AudioSystem::Current().AddListener(this); }
void AudioListener::OnDisable() { AudioSystem::Current().RemoveListener(this); }
void AudioListener::OnDestroy() { AudioSystem::Current().RemoveListener(this); }
void AudioListener::LateUpdate() { AudioSystem::Current().FrameUpdate(); }

}  // namespace Engine
