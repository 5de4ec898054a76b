#pragma once

#include <map>
#include <memory>
#include <string>

#include "Audio/AudioSource.h"
#include "BaseManager.h"
#include "Core/Ref.h"
#include "Core/Transform.h"
#include "Sound/SoundElement.h"
#include "Sound/SoundResourcesManager.h"

namespace Engine {
class AudioClip;
class Prefab;
}  // namespace Engine

namespace Trelvo::Corvane {

// Sound effects and music by clip name. Effects play on pooled players, one
// per effect key (the clip name followed by the request's key), and a key
// that played less than `delta` seconds of game time ago is swallowed.
// Music plays on one player made by the first PlayMusic. Effects need the
// configuration's SoundEffect and the player's effects switch; music the
// configuration's SoundMusic and the player's music switch.
class SoundManager : public BaseManager {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE;
  static constexpr float DEFAULT_DELTA = 0.03f;
  static constexpr float DEFAULT_MUSIC_VOLUME = 0.5f;
  static constexpr const char* EFFECT_OBJECT_PREFIX = "AudioSourceEffects-";
  static constexpr const char* MUSIC_OBJECT_NAME = "AudioSourceMusics";
  static constexpr const char* RESOURCES_OBJECT_NAME = "SoundResourcesManager";

  // The parameters of one effect request, as constructed: what an overload
  // does not name keeps these values.
  struct SoundEffectSetup {
    float delta = DEFAULT_DELTA;
    std::string key;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    Engine::Ref<Engine::Transform> spacialParent;
    float spacialMaxDistance = 10;
  };

  // The effect player template, cloned for each new effect key; set in the
  // hub's template. Its AudioSource carries the custom roll-off curve that
  // positioned effects use.
  std::shared_ptr<Engine::Prefab> pfSoundElement;

  // Each returns the player that plays, or nullptr when nothing plays.
  Engine::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch,
                                  Engine::Transform* spacialParent, float spacialMaxDistance, bool loop = false,
                                  const std::string& key = "", float delta = DEFAULT_DELTA);
  Engine::AudioSource* PlayEffect(const std::string& soundName, float volume = 1, const std::string& key = "",
                                  float delta = DEFAULT_DELTA);
  Engine::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch, const std::string& key = "",
                                  float delta = DEFAULT_DELTA);
  Engine::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch, bool loop,
                                  const std::string& key = "", float delta = DEFAULT_DELTA);
  // String literals would otherwise pick the bool overload over std::string.
  Engine::AudioSource* PlayEffect(const std::string& soundName, float volume, const char* key,
                                  float delta = DEFAULT_DELTA) {
    return PlayEffect(soundName, volume, std::string(key), delta);
  }
  Engine::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch, const char* key,
                                  float delta = DEFAULT_DELTA) {
    return PlayEffect(soundName, volume, pitch, std::string(key), delta);
  }

  // `soundName` is an effect key here.
  void PauseEffect(const std::string& soundName);
  void UnPauseEffect(const std::string& soundName);
  void StopEffect(const std::string& soundName);
  Engine::AudioSource* GetEffectAudioSource(const std::string& soundName);

  // The loaded clip of that name; nullptr (logged) when none is loaded.
  std::shared_ptr<Engine::AudioClip> GetEffectAudioClip(const std::string& soundName) const;
  std::shared_ptr<Engine::AudioClip> GetMusicAudioClip(const std::string& soundName) const;

  void PlayMusic(const std::string& musicName, float volume = DEFAULT_MUSIC_VOLUME);
  void PauseMusic();
  void UnPauseMusic();
  void StopMusic();
  // nullptr before the first PlayMusic.
  Engine::AudioSource* GetMusicAudiosource() const { return _audioSourceMusics.Get(); }
  // Follows the player's music switch, whatever the configuration says.
  void CheckStartStopMusic();

  SoundResourcesManager* resources() const { return _rc.Get(); }
  // Effect keys in the pool, for tests and the state dump.
  size_t PoolSize() const { return _effects.size(); }

  int HookOrder() const override { return HOOK_ORDER; }
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;

 private:
  Engine::AudioSource* _PlayEffect(const std::string& soundName, const SoundEffectSetup& setup);
  bool CanMusic() const;
  bool CanEffect() const;
  void ClearDestroyedEffectObjects();
  SoundElement* CreateElement(const std::string& soundName, const std::string& effectKey);

  Engine::Ref<Engine::AudioSource> _audioSourceMusics;
  std::map<std::string, Engine::Ref<SoundElement>> _effects;
  Engine::Ref<SoundResourcesManager> _rc;
};

}  // namespace Trelvo::Corvane
