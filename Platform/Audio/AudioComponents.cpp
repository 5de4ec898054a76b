/*
 * Makes the audio components creatable by name and audio files loadable as assets; a failed load
 * passes on as nullptr.
 */
#include "Audio/AudioComponents.h"

#include "Audio/AudioClip.h"
#include "Audio/AudioListener.h"
#include "Audio/AudioSource.h"
#include "Core/ComponentRegistry.h"
#include "Resources/Resources.h"

namespace Engine {

void RegisterAudioComponents() {
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ComponentRegistry::Register<AudioListener>("AudioListener");
  Resources::RegisterLoader<AudioClip>("AudioClip", {".wav", ".ogg"}, [](const AssetSource& src) {
    auto clip = AudioClip::LoadFile(src.fullPath);
    // The asset's name replaces the file stem set by LoadFile.
    if (clip) clip->name = src.name;
    return clip;
  });
}

}  // namespace Engine
