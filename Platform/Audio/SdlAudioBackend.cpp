#include "Audio/SdlAudioBackend.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>

#include "App/Debug.h"
#include "Audio/AudioClip.h"
#include "Time/Time.h"

namespace Engine {

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// SDL's ALSA driver lets the ALSA library print every card it could not
// open, eight lines on a machine without sound; the game says itself what a
// user needs to know. Only when SDL chose ALSA and so loaded the library.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
  dlclose(alsa);  // only drops the count this call took; SDL holds its own
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(int frequency) : _mixer(frequency) {}

SdlAudioBackend::~SdlAudioBackend() {
  if (_device) {
    // Stops the device's thread before the mixer it reads goes.
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlAudioBackend::InitSubsystem() {
  // Named in the sound server's list of programs.
  SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Ink Dojo", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  QuietAlsa();
  return true;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::OpenDevice() {
  SDL_AudioSpec want{};
  want.freq = DEVICE_FREQUENCY;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = DEVICE_BUFFER_FRAMES;
  want.callback = &SdlAudioBackend::Feed;
  // The mixer always runs at DEVICE_FREQUENCY in float stereo; SDL converts
  // to whatever the device takes.
  SDL_AudioSpec have{};
  auto probe = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(DEVICE_FREQUENCY));
  want.userdata = probe.get();
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (!device) return nullptr;
  probe->_device = device;
  const char* driver = SDL_GetCurrentAudioDriver();
  probe->_driver = driver ? driver : "default";
  SDL_PauseAudioDevice(device, 0);
  return probe;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::OpenSilent(int frequency) {
  return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(frequency));
}

void SdlAudioBackend::Feed(void* self, Uint8* stream, int bytes) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  backend->_mixer.Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

std::string SdlAudioBackend::Name() const { return isSilent() ? "silent mixer" : "SDL " + _driver; }

bool SdlAudioBackend::RenderSamples(float* out, int frames) {
  if (!isSilent() || frames <= 0) return false;
  _mixer.Render(out, frames);
  return true;
}

VoiceId SdlAudioBackend::Play(const VoiceRequest& request) {
  if (!request.clip) return 0;
  // A compressed clip's first play (the music) decodes on a worker thread
  // instead of holding up the frame: the voice starts in the frame its
  // samples are ready, a frame or so later, and counts as playing until then.
  if (!request.clip->decoded() && request.clip->costlyToDecode()) {
    request.clip->DecodeInBackground();
    return _mixer.Add(request, nullptr, true);
  }
  return _mixer.Add(request, &request.clip->data(), false);
}

void SdlAudioBackend::Pause(VoiceId voice) { _mixer.Pause(voice); }
void SdlAudioBackend::Resume(VoiceId voice) { _mixer.Resume(voice); }
void SdlAudioBackend::Stop(VoiceId voice) { _mixer.Remove(voice); }
void SdlAudioBackend::SetGain(VoiceId voice, float gain) { _mixer.SetGain(voice, gain); }
void SdlAudioBackend::SetPitch(VoiceId voice, float pitch) { _mixer.SetPitch(voice, pitch); }
void SdlAudioBackend::SetLoop(VoiceId voice, bool loop) { _mixer.SetLoop(voice, loop); }
VoiceState SdlAudioBackend::State(VoiceId voice) const { return _mixer.State(voice); }
double SdlAudioBackend::Position(VoiceId voice) const { return _mixer.Position(voice); }
void SdlAudioBackend::SetPosition(VoiceId voice, double seconds) { _mixer.SetPosition(voice, seconds); }

void SdlAudioBackend::SetOutputPaused(bool paused) {
  _mixer.SetHeld(paused);
  // Silent, the time paused is not advanced away at the next frame.
  if (!paused) _pumpedUs = -1;
}

void SdlAudioBackend::Update() {
  if (_device && SDL_GetAudioDeviceStatus(_device) == SDL_AUDIO_STOPPED) {
    // Unplugged, or its server went away: SDL stops asking for samples, and
    // voices that no longer advance would never end. They go on silently.
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _device = 0;
    Debug::LogWarning("The sound device is gone; sound is mixed and not heard");
  }
  if (isSilent()) {
    const int64_t now = Time::NowUs(TimeKind::Real);
    if (_pumpedUs < 0 || now < _pumpedUs) _pumpedUs = now;
    const int64_t elapsed = std::min<int64_t>(now - _pumpedUs, 1000000);
    const auto frames = static_cast<int>(elapsed * frequency() / 1000000);
    if (frames > 0) {
      _pumpedUs += static_cast<int64_t>(frames) * 1000000 / frequency();
      _mixer.Render(nullptr, frames);
    }
  }
  for (VoiceId id : _mixer.Collect()) {
    // Waiting voices whose samples are ready start; a clip that gave none
    // (said by the clip) ends as a finished voice does.
    std::shared_ptr<const AudioClip> clip = _mixer.ClipOf(id);
    if (clip && clip->decodeReady()) _mixer.Start(id, clip->data());
  }
}

}  // namespace Engine
