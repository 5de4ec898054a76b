/*
 * Exposes the audio source to the reflector and passes the element's destruction on to its
 * listeners.
 */
#include "Sound/SoundElement.h"

#include "Audio/AudioSource.h"
#include "Core/Reflector.h"

namespace Trelvo::Corvane {

void SoundElement::Reflect(Engine::Reflector& r) { r.Field("audioSource", audioSource); }

void SoundElement::OnDestroy() { onDestroyAction.Invoke(); }

}  // namespace Trelvo::Corvane
