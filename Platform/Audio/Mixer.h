#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "Audio/AudioBackend.h"

namespace Engine {

// The game's own mixer: every voice resampled (linear interpolation, the
// clip's rate times its pitch against the output's) into one stereo stream
// of 32-bit floats. Nothing in it depends on a sound device: SdlAudioBackend
// feeds a device's callback from Render, and tests render into a buffer.
//
// Voices are set from the main thread and rendered from the device's thread;
// one lock guards both (a render of a device buffer takes microseconds).
// A voice's samples are read in place from its clip, which the voice holds.
class Mixer {
 public:
  // Voices beyond this are dropped (with one error line): the game plays a
  // dozen at its busiest; a runaway caller must not grow the mix for ever.
  static constexpr size_t MAX_VOICES = 64;
  // A centred mono voice gives each side this share, -4.5 dB: the level the
  // game's volumes were balanced at (the earlier output's centre pan,
  // measured), so nothing sounds louder or clips sooner than it did.
  static constexpr float MONO_SIDE_GAIN = 0.59566214f;

  explicit Mixer(int frequency);

  int frequency() const { return _frequency; }

  // Adds a voice playing `samples` (the clip's decoded data, which must stay
  // as it is while `clip` lives). A voice `pending` has no samples yet: it
  // counts as playing (or paused) and is silent until Start gives them.
  // 0 when the mixer is full.
  VoiceId Add(const VoiceRequest& request, const std::vector<int16_t>* samples, bool pending);
  // Gives a pending voice its samples and starts it at its offset.
  void Start(VoiceId voice, const std::vector<int16_t>& samples);
  std::shared_ptr<const AudioClip> ClipOf(VoiceId voice) const;

  void Pause(VoiceId voice);
  void Resume(VoiceId voice);
  void Remove(VoiceId voice);
  void SetGain(VoiceId voice, float gain);
  void SetPitch(VoiceId voice, float pitch);
  void SetLoop(VoiceId voice, bool loop);
  VoiceState State(VoiceId voice) const;
  double Position(VoiceId voice) const;
  // Past the clip's end, the position stays where it was.
  void SetPosition(VoiceId voice, double seconds);

  // Mixes `frames` stereo frames into `out` (2 * frames floats, overwritten)
  // and advances every playing voice; a null `out` only advances them.
  // Held, it gives silence and advances nothing.
  void Render(float* out, int frames);
  void SetHeld(bool held);

  // Voices that ended (and were not looping) leave; returns the ids of the
  // pending ones, for the caller to start once their samples are ready.
  std::vector<VoiceId> Collect();
  size_t VoiceCount() const;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    const int16_t* samples = nullptr;
    int64_t frames = 0;
    int channels = 1;
    double step = 1;      // clip frames a mixed frame, pitch included
    double rate = 1;      // the clip's rate against the output's
    double position = 0;  // in clip frames
    float gain = 1;
    float heardGain = 1;  // the gain of the last mixed frame: changes ramp over one render
    bool loop = false;
    bool paused = false;
    bool pending = false;
    bool ended = false;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  static void MixVoice(Voice& v, float* out, int frames);

  mutable std::mutex _lock;
  std::unordered_map<VoiceId, Voice> _voices;
  VoiceId _next = 1;
  int _frequency;
  bool _held = false;
  bool _loggedFull = false;
};

}  // namespace Engine
