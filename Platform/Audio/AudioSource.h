#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Anim/AnimationCurve.h"
#include "Audio/AudioBackend.h"
#include "Core/Behaviour.h"
#include "Core/ReflectEnum.h"

namespace Engine {

class AudioClip;

// How a positional source fades with the distance d to the listener, d taken
// between minDistance and maxDistance:
//   Logarithmic  minDistance / d (1 up to minDistance; held at maxDistance)
//   Linear       1 at minDistance down to 0 at maxDistance
//   Custom       customRolloffCurve(d / maxDistance), never below 0
enum class AudioRolloffMode { Logarithmic, Linear, Custom };

template <>
struct ReflectEnum<AudioRolloffMode> {
  static constexpr std::pair<AudioRolloffMode, std::string_view> names[] = {
      {AudioRolloffMode::Logarithmic, "Logarithmic"},
      {AudioRolloffMode::Linear, "Linear"},
      {AudioRolloffMode::Custom, "Custom"}};
};

// Plays clips on the current AudioSystem. `clip` is the main clip (Play,
// Pause, UnPause, Stop, time); PlayOneShot starts extra voices that overlap
// whatever the source already plays. Changes to volume, pitch, loop, mute and
// position reach playing voices in the source's LateUpdate. Disabling the
// source stops it; enabling it plays the clip again when playOnAwake is set.
class AudioSource : public Behaviour {
 public:
  AudioSource();

  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  // 0 plays as a flat (2D) sound, 1 fully attenuated by distance; in between, a blend.
  float spatialBlend = 0;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  AnimationCurve customRolloffCurve;  // x: distance / maxDistance, y: gain
  float minDistance = 1;
  float maxDistance = 500;

  // Starts the main clip from its beginning (again, if it was playing).
  void Play();
  // One more voice of `oneShotClip` at volume × volumeScale; never loops.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale = 1);
  void Pause();
  void UnPause();
  // Stops the main clip and every one-shot.
  void Stop();

  // True while the main clip or any one-shot sounds (paused voices do not).
  bool isPlaying() const;
  // Seconds into the main clip.
  float time() const;
  void SetTime(float seconds);

  // The gain the back end gets for the main clip (one-shots: × their scale).
  float EffectiveGain() const;
  static float RolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance,
                           const AnimationCurve& custom);

  // Every public field; clip as { "asset": "Sounds/Effects/Hit" }.
  void Reflect(Reflector& r) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };
  VoiceRequest Request(const std::shared_ptr<AudioClip>& c, float gain, bool oneShot) const;
  void StopVoices();
  void NoteVoices();
  // What LateUpdate does for a source that has voices; kept out of line so
  // the silent sources' call stays a few instructions.
  [[gnu::noinline]] void UpdateVoices(AudioBackend& backend);

  VoiceId _voice = 0;
  int64_t _voiceClipId = 0;  // instance id of the clip _voice plays
  std::vector<OneShot> _oneShots;
  float _sentGain = 1;
  float _sentPitch = 1;
  bool _sentLoop = false;
  bool _warnedNoClip = false;
  bool _warnedNoOneShotClip = false;
  bool _warnedInactive = false;
};

}  // namespace Engine
