#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class AudioClip;

// One playing sound: a clip started by a source, either its main clip or a
// one-shot. Ids are never reused by a back end; 0 is "no voice".
using VoiceId = uint64_t;

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceRequest {
  std::shared_ptr<const AudioClip> clip;
  float gain = 1;   // effective: volume, mute and distance roll-off already applied
  float pitch = 1;  // playback rate; 1 plays as recorded
  bool loop = false;
  bool oneShot = false;
  double offsetSeconds = 0;
  // Who asked, for the recording back end and for logs.
  int64_t sourceId = 0;
  std::string sourceName;
};

// What the engine needs from a sound output: start, pause, resume and stop
// voices and change their gain and pitch while they play. Gains arrive
// attenuated (AudioSource computes roll-off from the listener), so a back end
// applies no distance model of its own. Main thread only.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual std::string Name() const = 0;

  virtual VoiceId Play(const VoiceRequest& request) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;

  // Stopped for finished, stopped and unknown voices.
  virtual VoiceState State(VoiceId voice) const = 0;
  // Seconds into the clip; 0 for a voice that is not there.
  virtual double Position(VoiceId voice) const = 0;
  virtual void SetPosition(VoiceId voice, double seconds) = 0;

  // Once a frame, from AudioSystem: recycles finished voices and drops the
  // data of clips nothing holds any more.
  virtual void Update() {}
  // While the program is paused (its window lost focus or was minimised) a
  // back end that sounds holds every voice where it is and plays silence.
  virtual void SetOutputPaused(bool /*paused*/) {}
};

}  // namespace Engine
