/*
 * Drives back-end voices from a source's public fields. Play and PlayOneShot build a VoiceRequest
 * with the gain already worked out and keep the voice id they get back. From then on LateUpdate
 * compares the fields with the last values sent and passes on only the changes. Whatever starts or
 * ends voices must finish with NoteVoices, since that decides whether LateUpdate has work at all.
 */
#include "Audio/AudioSource.h"

#include <algorithm>

#include "App/Debug.h"
#include "Audio/AudioClip.h"
#include "Audio/AudioListener.h"
#include "Audio/AudioSystem.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Core/Transform.h"

namespace Engine {

namespace {
// Looked up at each use, so a source keeps no reference to a back end.
AudioBackend& Backend() { return AudioSystem::Current().backend(); }
}  // namespace

AudioSource::AudioSource() : customRolloffCurve(AnimationCurve::Linear(0, 1, 1, 0)) {
  name = "AudioSource";
  NoteVoices();
}

// A source without voices has nothing to pass on in LateUpdate. The back
// end's frame update is then asked by the first source that has voices (or
// a listener): without any, it has no voice a source could still reach.
void AudioSource::NoteVoices() { SetLateUpdateIdle(!_voice && _oneShots.empty()); }

void AudioSource::Reflect(Reflector& r) {
  r.Field("clip", clip);
  r.Field("volume", volume);
  r.Field("pitch", pitch);
  r.Field("loop", loop);
  r.Field("mute", mute);
  r.Field("playOnAwake", playOnAwake);
  r.Field("spatialBlend", spatialBlend);
  r.Field("rolloffMode", rolloffMode);
  r.Field("customRolloffCurve", customRolloffCurve);
  r.Field("minDistance", minDistance);
  r.Field("maxDistance", maxDistance);
}

// With minDistance 2 and maxDistance 10, a distance of 4 gives 2 / 4 = 0.5 in Logarithmic and 1 -
// 2 / 8 = 0.75 in Linear. Negative minimums count as 0, and a maximum below the minimum is raised
// to it.
float AudioSource::RolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance,
                               const AnimationCurve& custom) {
  float lo = std::max(0.0f, minDistance);
  float hi = std::max(lo, maxDistance);
  float d = std::clamp(distance, lo, hi);
  switch (mode) {
    case AudioRolloffMode::Logarithmic: return d <= 0 ? 1.0f : (d <= lo ? 1.0f : lo / d);
    case AudioRolloffMode::Linear:
      // An empty range would divide by zero, so the fade becomes a step: full gain up to the
      // minimum, silence beyond.
      if (hi <= lo) return distance <= lo ? 1.0f : 0.0f;
      return 1.0f - (d - lo) / (hi - lo);
    case AudioRolloffMode::Custom:
      // Takes the distance itself rather than the clamped d, so minDistance has no effect here and
      // the curve is asked beyond 1 once the distance passes maxDistance.
      return std::max(0.0f, custom.Evaluate(hi > 0 ? std::max(0.0f, distance) / hi : 0.0f));
  }
  return 1.0f;
}

float AudioSource::EffectiveGain() const {
  if (mute) return 0;
  float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  float distanceGain = 1;
  if (blend > 0) {
    AudioListener* listener = AudioSystem::Current().listener();
    // Without a listener or a transform the distance is 0, as if the source sat at the listener.
    float d =
        listener && transform() ? Vector3::Distance(listener->transform()->position(), transform()->position()) : 0.0f;
    distanceGain = RolloffGain(rolloffMode, d, minDistance, maxDistance, customRolloffCurve);
  }
  // The flat and the attenuated share are mixed before volume applies: volume 0.8, blend 0.5 and
  // distance gain 0.25 give 0.8 * (0.5 + 0.125) = 0.5.
  return std::max(0.0f, volume) * ((1 - blend) + blend * distanceGain);
}

VoiceRequest AudioSource::Request(const std::shared_ptr<AudioClip>& c, float gain, bool oneShot) const {
  VoiceRequest r;
  r.clip = c;
  r.gain = gain;
  r.pitch = pitch;
  r.loop = oneShot ? false : loop;
  r.oneShot = oneShot;
  r.sourceId = GetInstanceID();
  // Named after the game object where there is one, so the request tells sources apart.
  r.sourceName = gameObject() ? gameObject()->name : name;
  return r;
}

void AudioSource::Play() {
  if (!clip) {
    // Each warning is given once per source, so a call repeated every frame does not flood the
    // log.
    if (!_warnedNoClip) Debug::LogWarning("AudioSource.Play: the source has no clip; nothing plays", gameObject());
    _warnedNoClip = true;
    return;
  }
  if (!IsActiveAndEnabled()) {
    if (!_warnedInactive) Debug::LogWarning("AudioSource.Play: the source is disabled or inactive", gameObject());
    _warnedInactive = true;
    return;
  }
  AudioBackend& backend = Backend();
  // Only the main voice is replaced; one-shots play on.
  if (_voice) backend.Stop(_voice);
  _sentGain = EffectiveGain();
  _sentPitch = pitch;
  _sentLoop = loop;
  _voice = backend.Play(Request(clip, _sentGain, false));
  // The id, not the pointer, is kept, so a later swap of clip can be noticed without holding the
  // old clip.
  _voiceClipId = clip->GetInstanceID();
  NoteVoices();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
  if (!oneShotClip) {
    if (!_warnedNoOneShotClip) Debug::LogWarning("AudioSource.PlayOneShot: no clip given; nothing plays", gameObject());
    _warnedNoOneShotClip = true;
    return;
  }
  if (!IsActiveAndEnabled()) {
    if (!_warnedInactive)
      Debug::LogWarning("AudioSource.PlayOneShot: the source is disabled or inactive", gameObject());
    // Shared with Play: whichever call meets the inactive source first gives the only warning.
    _warnedInactive = true;
    return;
  }
  AudioBackend& backend = Backend();
  // Finished one-shots are dropped here too, so many calls between two LateUpdates do not pile up
  // dead entries.
  std::erase_if(_oneShots, [&](const OneShot& s) { return backend.State(s.voice) == VoiceState::Stopped; });
  float scale = std::max(0.0f, volumeScale);
  VoiceId id = backend.Play(Request(oneShotClip, EffectiveGain() * scale, true));
  // The scale is stored because later gain changes must be multiplied by it again. An id of 0
  // means no voice started, so nothing is kept.
  if (id) _oneShots.push_back({id, scale});
  NoteVoices();
}

// The ids stay in place for UnPause. Paused one-shots also survive the pruning, which removes only
// Stopped voices.
void AudioSource::Pause() {
  AudioBackend& backend = Backend();
  if (_voice) backend.Pause(_voice);
  for (const OneShot& s : _oneShots) backend.Pause(s.voice);
}

void AudioSource::UnPause() {
  AudioBackend& backend = Backend();
  if (_voice) backend.Resume(_voice);
  for (const OneShot& s : _oneShots) backend.Resume(s.voice);
}

void AudioSource::Stop() { StopVoices(); }

// Safe to repeat, as when disabling is followed by destruction: the ids are cleared, so a second
// call sends nothing to the back end.
void AudioSource::StopVoices() {
  AudioBackend& backend = Backend();
  if (_voice) backend.Stop(_voice);
  for (const OneShot& s : _oneShots) backend.Stop(s.voice);
  _voice = 0;
  _voiceClipId = 0;
  _oneShots.clear();
  NoteVoices();
}

bool AudioSource::isPlaying() const {
  AudioBackend& backend = Backend();
  // A main clip taken away counts as silent at once; LateUpdate stops its voice.
  bool mainIsCurrent = clip && clip->GetInstanceID() == _voiceClipId;
  if (_voice && mainIsCurrent && backend.State(_voice) == VoiceState::Playing) return true;
  return std::any_of(_oneShots.begin(), _oneShots.end(),
                     [&](const OneShot& s) { return backend.State(s.voice) == VoiceState::Playing; });
}

float AudioSource::time() const { return _voice ? static_cast<float>(Backend().Position(_voice)) : 0.0f; }

// Has no effect before Play, which starts at offset 0 whatever was set earlier.
void AudioSource::SetTime(float seconds) {
  if (_voice) Backend().SetPosition(_voice, seconds);
}

void AudioSource::OnEnable() {
  // The clip is checked here so that enabling a source without one does not use up Play's warning.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { StopVoices(); }
void AudioSource::OnDestroy() { StopVoices(); }

void AudioSource::LateUpdate() {
  AudioSystem& audio = AudioSystem::Current();
  audio.FrameUpdate();
  // Most sources of a scene are silent most of the time: nothing to look at.
  if (_voice || !_oneShots.empty()) [[unlikely]]
    UpdateVoices(audio.backend());
}

void AudioSource::UpdateVoices(AudioBackend& backend) {
  // Taking the clip away silences the source.
  if (_voice && (!clip || clip->GetInstanceID() != _voiceClipId)) {
    backend.Stop(_voice);
    _voice = 0;
    _voiceClipId = 0;
  }
  // Pruned before the updates below, so they go only to one-shots that have not stopped.
  std::erase_if(_oneShots, [&](const OneShot& s) { return backend.State(s.voice) == VoiceState::Stopped; });
  if (!_voice && _oneShots.empty()) {
    NoteVoices();
    return;
  }
  float gain = EffectiveGain();
  if (gain != _sentGain) {
    if (_voice) backend.SetGain(_voice, gain);
    for (const OneShot& s : _oneShots) backend.SetGain(s.voice, gain * s.volumeScale);
    _sentGain = gain;
  }
  if (pitch != _sentPitch) {
    if (_voice) backend.SetPitch(_voice, pitch);
    for (const OneShot& s : _oneShots) backend.SetPitch(s.voice, pitch);
    _sentPitch = pitch;
  }
  // One-shots are left out because they never loop. Without a main voice nothing is recorded; the
  // next Play sets _sentLoop itself.
  if (loop != _sentLoop && _voice) {
    backend.SetLoop(_voice, loop);
    _sentLoop = loop;
  }
}

}  // namespace Engine
