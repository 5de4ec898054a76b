#pragma once

#include <memory>
#include <string>

#include "Audio/AudioBackend.h"

namespace Engine {

// Sound through OpenAL Soft: one OpenAL source per voice, one buffer per clip
// (uploaded on first play, deleted once nothing holds the clip). Gains come in
// attenuated, so the distance model is off and sources sit on the listener.
//
// Two kinds of output: a sound device, or the loopback device
// (ALC_SOFT_loopback), which needs no sound card and mixes only when asked:
// RenderSamples hands the mix to the caller (tests), and Update mixes away the
// real time that passed since the last frame, so voices still advance and end
// as they would on a device.
class OpenAlBackend : public AudioBackend {
 public:
  // nullptr when no device opens (no sound card, no server).
  static std::unique_ptr<OpenAlBackend> OpenDevice(const std::string& deviceName = {});
  // nullptr when the extension is missing or the device cannot be made.
  static std::unique_ptr<OpenAlBackend> OpenLoopback(int frequency = 44100);

  ~OpenAlBackend() override;

  std::string Name() const override;
  bool isLoopback() const;
  int frequency() const;

  // Loopback only: mixes `frames` stereo frames of 32-bit floats (2 * frames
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

  struct Impl;

 private:
  explicit OpenAlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
