/*
 * Turns a play request into a sound from a pooled player, or into nullptr when something prevents
 * it. The PlayEffect overloads pack their arguments into a SoundEffectSetup and meet in
 * _PlayEffect, which sweeps the pool, checks the switches, finds the clip and reuses or creates
 * the key's SoundElement. Pausing, resuming and stopping look up that same pool. Music takes a
 * separate path with a single looping source. Awake must have run first, because it creates the
 * component that holds the clips.
 */
#include "Sound/SoundManager.h"

#include "App/Debug.h"
#include "Audio/AudioClip.h"
#include "Audio/AudioSource.h"
#include "Core/GameObject.h"
#include "Core/Instantiator.h"
#include "Core/Prefab.h"
#include "Core/Reflector.h"
#include "Core/Transform.h"
#include "Data/TrelvoDataManager.h"
#include "Sound/SoundElement.h"
#include "Sound/SoundResourcesManager.h"
#include "Time/Time.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

namespace {

constexpr const char* LOG_PREFIX = "[SOUNDMANAGER] ";

// Looked up anew at each call, and null while there is no hub or no registered data store; callers
// treat that as sound switched off.
TrelvoDataManager* DataStore() {
  TrelvoManager* hub = BaseManager::trelvoManager();
  return hub ? hub->dataManager().Get() : nullptr;
}

const TrelvoConfig* Config() {
  TrelvoManager* hub = BaseManager::trelvoManager();
  return hub ? hub->trelvoConfig.get() : nullptr;
}

int64_t GameClockUs() { return Engine::Time::NowUs(Engine::TimeKind::Game); }

}  // namespace

void SoundManager::Reflect(Engine::Reflector& r) { r.Field("pfSoundElement", pfSoundElement); }

void SoundManager::Awake() {
  if (TrelvoManager* hub = trelvoManager()) hub->SetSoundManager(this);
  // The clip holder hangs under this object, and its clips are loaded as the component is added.
  // While _rc is empty, an effect request that passes the switches ends in the not-found error.
  Engine::GameObject* holder = Engine::GameObject::Create(RESOURCES_OBJECT_NAME, transform());
  _rc = Engine::Ref<SoundResourcesManager>(holder->AddComponent<SoundResourcesManager>());
}

// The configuration and the player's switch must both allow it. A missing configuration or data
// store counts as off, so effects stay silent instead of failing.
bool SoundManager::CanEffect() const {
  const TrelvoConfig* config = Config();
  TrelvoDataManager* data = DataStore();
  return config && config->SoundEffect && data && data->GetSoundEffect();
}

bool SoundManager::CanMusic() const {
  const TrelvoConfig* config = Config();
  TrelvoDataManager* data = DataStore();
  return config && config->SoundMusic && data && data->GetSoundMusic();
}

Engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch,
                                              Engine::Transform* spacialParent, float spacialMaxDistance, bool loop,
                                              const std::string& key, float delta) {
  SoundEffectSetup setup;
  setup.volume = volume;
  setup.pitch = pitch;
  setup.spacialParent = Engine::Ref<Engine::Transform>(spacialParent);
  setup.spacialMaxDistance = spacialMaxDistance;
  setup.loop = loop;
  setup.key = key;
  setup.delta = delta;
  return _PlayEffect(soundName, setup);
}

Engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, const std::string& key,
                                              float delta) {
  SoundEffectSetup setup;
  setup.volume = volume;
  setup.key = key;
  setup.delta = delta;
  return _PlayEffect(soundName, setup);
}

Engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch,
                                              const std::string& key, float delta) {
  SoundEffectSetup setup;
  setup.volume = volume;
  setup.pitch = pitch;
  setup.key = key;
  setup.delta = delta;
  return _PlayEffect(soundName, setup);
}

Engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch, bool loop,
                                              const std::string& key, float delta) {
  SoundEffectSetup setup;
  setup.volume = volume;
  setup.pitch = pitch;
  setup.loop = loop;
  setup.key = key;
  setup.delta = delta;
  return _PlayEffect(soundName, setup);
}

// _PlayEffect dereferences the entry it finds without a null check, so entries whose element or
// audio source has gone must be swept out first. The request then builds a new player for that
// key.
void SoundManager::ClearDestroyedEffectObjects() {
  std::erase_if(_effects, [](const auto& entry) { return !entry.second || !entry.second->audioSource; });
}

// Makes the player for a key that has no live one and enters it in the pool. On failure nothing is
// entered, so the next request for the key tries again and logs again.
SoundElement* SoundManager::CreateElement(const std::string& soundName, const std::string& effectKey) {
  if (!pfSoundElement) {
    Engine::Debug::LogError(
        std::string(LOG_PREFIX) + "no effect player template (pfSoundElement); " + soundName + " not played", this);
    return nullptr;
  }
  Engine::GameObject* clone = Engine::Instantiate(pfSoundElement, transform());
  SoundElement* element = clone ? clone->GetComponent<SoundElement>() : nullptr;
  if (!element || !element->audioSource) {
    Engine::Debug::LogError(std::string(LOG_PREFIX) +
                                "the effect player template has no SoundElement with an audio source; " + soundName +
                                " not played",
                            this);
    if (clone) Engine::Object::DestroyImmediate(clone);
    return nullptr;
  }
  clone->name = EFFECT_OBJECT_PREFIX + soundName;
  Engine::Ref<SoundElement> self(element);
  // Only this element's own entry goes: the key may have a newer player by
  // the time this one is destroyed.
  element->onDestroyAction.AddListener(this, [this, effectKey, self] {
    auto it = _effects.find(effectKey);
    if (it != _effects.end() && (!it->second || it->second == self)) _effects.erase(it);
  });
  _effects[effectKey] = self;
  return element;
}

// A request refused by a switch or by the repeat interval returns nullptr without a log line,
// while an unknown name or an unusable template logs an error.
Engine::AudioSource* SoundManager::_PlayEffect(const std::string& soundName, const SoundEffectSetup& setup) {
  ClearDestroyedEffectObjects();
  if (!CanEffect()) return nullptr;
  if (!_rc || !_rc->effects.contains(soundName)) {
    Engine::Debug::LogError(std::string(LOG_PREFIX) + "EFFECT NOT FOUND " + soundName, this);
    return nullptr;
  }
  // Name and key are joined directly: "Coin" with key "2" gives "Coin2", which is also what
  // PauseEffect and StopEffect expect. With an empty key the effect key is the name itself.
  const std::string effectKey = soundName + setup.key;
  const int64_t now = GameClockUs();
  auto found = _effects.find(effectKey);
  // The comparison is strict, so a request at the deadline itself plays. With delta 0.5 and a
  // start at 2,000,000 microseconds the deadline is 2,500,000: a request at 2,499,999 is dropped
  // and one at 2,500,000 goes through.
  if (found != _effects.end() && now < found->second->timeUs) return nullptr;

  const std::shared_ptr<Engine::AudioClip>& clip = _rc->effects.at(soundName);
  SoundElement* element = found != _effects.end() ? found->second.Get() : CreateElement(soundName, effectKey);
  if (!element) return nullptr;

  // Swallowed requests return before this point and do not push the deadline back, so steady rapid
  // calls still play once per delta instead of falling silent.
  element->timeUs = Engine::Clock::After(now, Engine::Clock::ToMicros(setup.delta));
  element->time = static_cast<float>(Engine::Clock::ToSeconds(element->timeUs));
  Engine::AudioSource* source = element->audioSource.Get();
  source->volume = setup.volume;
  source->pitch = setup.pitch;
  if (setup.spacialParent) {
    // Attached under the parent, the player follows it and is destroyed with it; the destroy
    // listener then removes its pool entry.
    element->transform()->SetParent(setup.spacialParent.Get(), false);
    element->transform()->SetLocalPosition(Engine::Vector3(0, 0, 0));
    source->maxDistance = setup.spacialMaxDistance;
    source->spatialBlend = 1;
    source->rolloffMode = Engine::AudioRolloffMode::Custom;
  }
  if (setup.loop) {
    source->clip = clip;
    source->loop = true;
    source->Play();
  } else {
    source->PlayOneShot(clip);
  }
  return source;
}

void SoundManager::PauseEffect(const std::string& soundName) {
  auto it = _effects.find(soundName);
  if (it == _effects.end()) return;
  Engine::AudioSource* source = it->second ? it->second->audioSource.Get() : nullptr;
  if (source && source->loop)
    source->Pause();
  else
    Engine::Debug::LogError(std::string(LOG_PREFIX) + "EFFECT NOT FOUND OR NOT LOOPING " + soundName, this);
}

void SoundManager::UnPauseEffect(const std::string& soundName) {
  auto it = _effects.find(soundName);
  if (it == _effects.end()) return;
  Engine::AudioSource* source = it->second ? it->second->audioSource.Get() : nullptr;
  if (source && source->loop)
    source->UnPause();
  else
    Engine::Debug::LogError(std::string(LOG_PREFIX) + "EFFECT NOT FOUND OR NOT LOOPING " + soundName, this);
}

// The player stays in the pool with its deadline, so a later request reuses it. An unknown key is
// logged by GetEffectAudioSource.
void SoundManager::StopEffect(const std::string& soundName) {
  Engine::AudioSource* source = GetEffectAudioSource(soundName);
  if (source) source->Stop();
}

Engine::AudioSource* SoundManager::GetEffectAudioSource(const std::string& soundName) {
  auto it = _effects.find(soundName);
  Engine::AudioSource* source = it != _effects.end() && it->second ? it->second->audioSource.Get() : nullptr;
  if (!source) Engine::Debug::LogError(std::string(LOG_PREFIX) + "EFFECT NOT FOUND " + soundName, this);
  return source;
}

std::shared_ptr<Engine::AudioClip> SoundManager::GetEffectAudioClip(const std::string& soundName) const {
  if (_rc)
    if (auto it = _rc->effects.find(soundName); it != _rc->effects.end()) return it->second;
  Engine::Debug::LogError(std::string(LOG_PREFIX) + "EFFECT NOT FOUND " + soundName, this);
  return nullptr;
}

std::shared_ptr<Engine::AudioClip> SoundManager::GetMusicAudioClip(const std::string& soundName) const {
  if (_rc)
    if (auto it = _rc->musics.find(soundName); it != _rc->musics.end()) return it->second;
  Engine::Debug::LogError(std::string(LOG_PREFIX) + "MUSIC NOT FOUND " + soundName, this);
  return nullptr;
}

// While music is switched off the request is dropped and not remembered. An unknown name returns
// before the source is changed, so music already playing goes on.
void SoundManager::PlayMusic(const std::string& musicName, float volume) {
  if (!CanMusic()) return;
  if (!_audioSourceMusics) {
    Engine::GameObject* holder = Engine::GameObject::Create(MUSIC_OBJECT_NAME, transform());
    Engine::AudioSource* source = holder->AddComponent<Engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    _audioSourceMusics = Engine::Ref<Engine::AudioSource>(source);
  }
  if (!_rc || !_rc->musics.contains(musicName)) {
    Engine::Debug::LogError(std::string(LOG_PREFIX) + "MUSIC NOT FOUND " + musicName, this);
    return;
  }
  _audioSourceMusics->clip = _rc->musics.at(musicName);
  _audioSourceMusics->volume = volume;
  _audioSourceMusics->Play();
}

void SoundManager::PauseMusic() {
  if (_audioSourceMusics) _audioSourceMusics->Pause();
}

// The switches are asked again here, so resuming after a pause does not bring back music that was
// turned off meanwhile.
void SoundManager::UnPauseMusic() {
  if (_audioSourceMusics && CanMusic()) _audioSourceMusics->UnPause();
}

void SoundManager::StopMusic() {
  if (_audioSourceMusics) _audioSourceMusics->clip.reset();
}

// With no data store the music is paused, as if the player had switched it off.
void SoundManager::CheckStartStopMusic() {
  if (!_audioSourceMusics) return;
  TrelvoDataManager* data = DataStore();
  if (data && data->GetSoundMusic())
    _audioSourceMusics->UnPause();
  else
    _audioSourceMusics->Pause();
}

}  // namespace Trelvo::Corvane
