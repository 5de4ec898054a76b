#pragma once

#include <SDL_audio.h>

#include <memory>
#include <string>

#include "Audio/AudioBackend.h"
#include "Audio/Mixer.h"

namespace Engine {

// Sound through the game's own mixer: on SDL's audio device, whose thread
// asks the mixer for each buffer, or silent, with no device at all. A
// silent back end mixes only when asked: RenderSamples hands the mix to the
// caller (tests), and Update advances every voice by the real time that
// passed since the last frame, so voices still end as they would on a
// device. A device that goes away (unplugged, its server gone) leaves the
// back end silent from the next frame, with one warning. Main thread only,
// apart from the device's callback.
class SdlAudioBackend : public AudioBackend {
 public:
  static constexpr int DEVICE_FREQUENCY = 48000;
  // About 21 ms a buffer at 48 kHz: short enough for a hit to land with its
  // picture, long enough not to starve under a busy frame.
  static constexpr int DEVICE_BUFFER_FRAMES = 1024;

  // SDL's audio subsystem, on the main thread: SDL starts its events with
  // it, which must not race the window's start. False (SDL's error kept)
  // when SDL has no audio driver. Writes no log line.
  static bool InitSubsystem();
  // The default sound device, on any thread once InitSubsystem succeeded;
  // nullptr when none opens. The back end gives back its share of the
  // subsystem when it goes; a failed open leaves it to the caller.
  // Writes no log line (it may run on another thread).
  static std::unique_ptr<SdlAudioBackend> OpenDevice();
  static std::unique_ptr<SdlAudioBackend> OpenSilent(int frequency = 44100);

  ~SdlAudioBackend() override;

  std::string Name() const override;
  bool isSilent() const { return _device == 0; }
  int frequency() const { return _mixer.frequency(); }

  // Silent only: mixes `frames` stereo frames of 32-bit floats (2 * frames
  // values) into `out`, advancing every voice. False on a device.
  bool RenderSamples(float* out, int frames);

  VoiceId Play(const VoiceRequest& request) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  VoiceState State(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void SetPosition(VoiceId voice, double seconds) override;
  void Update() override;
  void SetOutputPaused(bool paused) override;

 private:
  explicit SdlAudioBackend(int frequency);
  static void Feed(void* self, Uint8* stream, int bytes);

  Mixer _mixer;
  SDL_AudioDeviceID _device = 0;
  std::string _driver;
  int64_t _pumpedUs = -1;  // silent: real time already advanced by Update
};

}  // namespace Engine
