/*
 * Plays voices through OpenAL, with one source for each voice and one buffer shared by the voices
 * of a clip, on a real device or a loopback one. Play starts the source at once or, when the clip
 * is costly to decode, leaves the voice pending. Update starts pending voices once their samples
 * are ready and clears away stopped voices and the buffers of clips that are gone, so it has to be
 * called regularly. In loopback it also makes time pass, through Pump. OpenAL works on whichever
 * context is current, so methods switch to their own before they touch a source.
 */
#include "Audio/OpenAl/OpenAlBackend.h"

#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "App/Debug.h"
#include "Audio/AudioClip.h"
#include "Audio/OpenAl/OpenAlLibrary.h"
#include "Time/Time.h"

namespace Engine {

// Owns the device, the context and the OpenAL names made in it. The open functions fill it step by
// step, and returning early with it half filled still releases what it holds.
struct OpenAlBackend::Impl {
  const OpenAlLibrary* al = nullptr;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  int frequency = 44100;
  std::string deviceName;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

  // The voice shares ownership of its clip, so the clip outlives the source that plays it.
  struct Voice {
    ALuint source = 0;
    std::shared_ptr<const AudioClip> clip;
    // Waiting for its clip's samples, decoded on a worker thread: the source
    // has its settings but no buffer yet, and starts in Update.
    bool pending = false;
    bool paused = false;       // while pending
    double offsetSeconds = 0;  // while pending
  };
  // Held weakly, so a cached buffer does not keep its clip alive; Update frees the buffer once the
  // clip has expired.
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };
  std::unordered_map<VoiceId, Voice> voices;
  std::unordered_map<int64_t, Buffer> buffers;  // by clip instance id
  VoiceId next = 1;
  bool loggedSourceLimit = false;

  // Loopback: real time already mixed away by Update.
  int64_t pumpedUs = -1;
  // Receives the loopback mix made by Pump, which nobody reads; rendering it is what moves the
  // sources forward.
  std::vector<float> scratch;

  // The order matters: OpenAL refuses to delete a buffer that a source still uses, a context
  // should not be current when it is destroyed, and the device can close only after its context is
  // gone. With no context made, only the device is closed.
  ~Impl() {
    if (context) {
      MakeCurrent();
      for (auto& [id, v] : voices) al->alDeleteSources(1, &v.source);
      for (auto& [id, b] : buffers) al->alDeleteBuffers(1, &b.buffer);
      al->alcMakeContextCurrent(nullptr);
      al->alcDestroyContext(context);
    }
    if (device) al->alcCloseDevice(device);
  }

  // Several back ends may live at once (tests); each call works on its own context.
  void MakeCurrent() const {
    // The current context is shared by the whole process, so it is compared first and switched
    // only when another one is in place.
    if (al->alcGetCurrentContext() != context) al->alcMakeContextCurrent(context);
  }

  Voice* Find(VoiceId id) {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
  }
  const Voice* Find(VoiceId id) const {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
  }

  // A pending voice whose samples are ready: its buffer, offset and play.
  // False when the clip gave nothing to play (said by the clip).
  bool StartPending(Voice& v) {
    v.pending = false;
    ALuint buffer = BufferFor(v.clip);
    if (!buffer) return false;
    al->alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    if (v.offsetSeconds > 0) al->alSourcef(v.source, AL_SEC_OFFSET, static_cast<float>(v.offsetSeconds));
    // Played first even when paused: OpenAL ignores a pause on a source that has never played, and
    // State would then report it as stopped.
    al->alSourcePlay(v.source);
    if (v.paused) al->alSourcePause(v.source);
    return true;
  }

  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers.find(clip->GetInstanceID());
    // The id alone is not enough: an entry whose clip has expired does not count as a match.
    if (it != buffers.end() && !it->second.clip.expired()) return it->second.buffer;
    ALuint buffer = 0;
    // OpenAL keeps an error until it is read. Reading it here drops an older one, so the check
    // below speaks only for this buffer.
    al->alGetError();
    al->alGenBuffers(1, &buffer);
    ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto& data = clip->data();
    al->alBufferData(buffer, format, data.data(), static_cast<ALsizei>(data.size() * sizeof(int16_t)),
                     clip->frequency());
    if (al->alGetError() != AL_NO_ERROR) {
      al->alDeleteBuffers(1, &buffer);
      Debug::LogError(fmt::format("OpenAL could not take the data of audio clip {}", clip->name));
      return 0;
    }
    buffers[clip->GetInstanceID()] = {clip, buffer};
    return buffer;
  }

  // Mixes as many loopback frames as real time has passed since the last call, so voices advance
  // and end as they would on a device.
  void Pump() {
    if (!loopback) return;
    int64_t now = Time::NowUs(TimeKind::Real);
    // The first call, or a clock that went back, only sets the starting point and mixes nothing.
    if (pumpedUs < 0 || now < pumpedUs) pumpedUs = now;
    // One call mixes at most a second, which bounds the scratch buffer; time beyond that stays
    // owed to later calls.
    int64_t elapsed = std::min<int64_t>(now - pumpedUs, 1000000);
    int frames = static_cast<int>(elapsed * frequency / 1000000);
    if (frames <= 0) return;
    // Moved on by the frames mixed, not by the time elapsed, so the rest is not lost. At 44100 Hz,
    // 16000 us make 705 frames, which stand for 15986 us; the other 14 us count in the next call.
    pumpedUs += static_cast<int64_t>(frames) * 1000000 / frequency;
    // Two floats a frame, matching the stereo float format OpenLoopback asks for.
    scratch.resize(static_cast<size_t>(frames) * 2);
    MakeCurrent();
    renderSamples(device, scratch.data(), frames);
  }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {
  // The distance model belongs to a context, so this back end's own must be current before it is
  // set.
  _impl->MakeCurrent();
  // Gains arrive attenuated; OpenAL must not attenuate again.
  _impl->al->alDistanceModel(AL_NONE);
}

// Defined here, where Impl is a complete type, as the unique_ptr needs in order to delete it.
OpenAlBackend::~OpenAlBackend() = default;

namespace {

// No voice sends to an effect slot (the engine makes none): OpenAL Soft sets
// up 256 voices at once and each send costs them 0.75 MB in all.
constexpr ALCint NO_SENDS[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// OpenAL Soft's ALSA driver lets the ALSA library print every card it could
// not open, eight lines on a machine without sound. They follow OpenAL's own
// log level: silent when ALSOFT_LOGLEVEL is 0, as the program sets it unless
// the user gave one.
void FollowOpenAlLogLevel(const OpenAlLibrary& al) {
  const char* level = std::getenv("ALSOFT_LOGLEVEL");
  // Without the variable the handler is left alone. Text that is not a number reads as 0 and
  // silences the messages too.
  if (level && std::atoi(level) <= 0 && al.sndLibErrorSetHandler) al.sndLibErrorSetHandler(&IgnoreAlsaError);
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(const std::string& deviceName) {
  const OpenAlLibrary* al = OpenAlLibrary::Get();
  if (!al) return nullptr;  // said once, by the loader
  // Done before the device opens, because opening it is what makes the driver try the cards.
  FollowOpenAlLogLevel(*al);
  // A null name asks OpenAL for its default device.
  ALCdevice* device = al->alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->al = al;
  // From here impl owns the device, so the return below closes it when no context can be made.
  impl->device = device;
  impl->context = al->alcCreateContext(device, NO_SENDS);
  if (!impl->context) return nullptr;
  const ALCchar* name = al->alcGetString(device, ALC_DEVICE_SPECIFIER);
  impl->deviceName = name ? name : "default";
  ALCint freq = 0;
  al->alcGetIntegerv(device, ALC_FREQUENCY, 1, &freq);
  // The device's own rate replaces the default of 44100 when it reports one.
  if (freq > 0) impl->frequency = freq;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

// Opens a device that plays to no hardware and mixes only when asked. Returns null when the
// library lacks the extension or one of its three functions, or cannot render stereo floats at
// this rate.
std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int frequency) {
  const OpenAlLibrary* al = OpenAlLibrary::Get();
  if (!al || !al->alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto open =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(al->alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      al->alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(al->alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !supported || !render) return nullptr;
  ALCdevice* device = open(nullptr);
  if (!device) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->al = al;
  impl->device = device;
  impl->loopback = true;
  impl->frequency = frequency;
  impl->deviceName = "loopback";
  impl->renderSamples = render;
  // Asked only once impl owns the device, so a refusal closes it.
  if (!supported(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) return nullptr;
  // Pairs of attribute and value, ended by a single 0.
  ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                    ALC_STEREO_SOFT,
                    ALC_FORMAT_TYPE_SOFT,
                    ALC_FLOAT_SOFT,
                    ALC_FREQUENCY,
                    frequency,
                    ALC_MAX_AUXILIARY_SENDS,
                    0,
                    0};
  impl->context = al->alcCreateContext(device, attrs);
  if (!impl->context) return nullptr;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

std::string OpenAlBackend::Name() const { return "OpenAL " + _impl->deviceName; }
bool OpenAlBackend::isLoopback() const { return _impl->loopback; }
int OpenAlBackend::frequency() const { return _impl->frequency; }

// Works in loopback only, and `out` must hold 2 * frames floats. These frames are not counted in
// pumpedUs, so voices advance by them on top of what Update mixes.
bool OpenAlBackend::RenderSamples(float* out, int frames) {
  if (!_impl->loopback || frames <= 0) return false;
  _impl->MakeCurrent();
  _impl->renderSamples(_impl->device, out, frames);
  return true;
}

VoiceId OpenAlBackend::Play(const VoiceRequest& request) {
  if (!request.clip) return 0;
  _impl->MakeCurrent();
  // A compressed clip's first play (the music) decodes on a worker thread
  // instead of holding up the frame: the voice starts in the frame its
  // samples are ready, a frame or so later, and counts as playing until then.
  const bool later = !request.clip->decoded() && request.clip->costlyToDecode();
  // The buffer is made before the source, so a clip that fails to load has no source to give back.
  ALuint buffer = 0;
  if (later) {
    request.clip->DecodeInBackground();
  } else {
    buffer = _impl->BufferFor(request.clip);
    if (!buffer) return 0;
  }
  ALuint source = 0;
  _impl->al->alGetError();
  _impl->al->alGenSources(1, &source);
  if (_impl->al->alGetError() != AL_NO_ERROR) {
    // Logged for the first dropped sound only; later ones return 0 silently.
    if (!_impl->loggedSourceLimit)
      Debug::LogError(fmt::format("OpenAL has no source left to play {}; the sound is dropped", request.clip->name));
    _impl->loggedSourceLimit = true;
    return 0;
  }
  // Relative to the listener and at its origin, the source stays centred wherever the listener is.
  _impl->al->alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  _impl->al->alSource3f(source, AL_POSITION, 0, 0, 0);
  // OpenAL rejects a negative gain and needs a pitch above zero, so both are clamped before they
  // are passed on.
  _impl->al->alSourcef(source, AL_GAIN, std::max(0.0f, request.gain));
  _impl->al->alSourcef(source, AL_PITCH, std::max(0.01f, request.pitch));
  _impl->al->alSourcei(source, AL_LOOPING, request.loop ? AL_TRUE : AL_FALSE);
  VoiceId id = _impl->next++;
  Impl::Voice voice{source, request.clip};
  // Gain, pitch and loop are already on the source. Only the offset has to wait for the buffer, so
  // the voice keeps it for StartPending.
  if (later) {
    voice.pending = true;
    voice.offsetSeconds = std::max(0.0, request.offsetSeconds);
  } else {
    _impl->al->alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    if (request.offsetSeconds > 0)
      _impl->al->alSourcef(source, AL_SEC_OFFSET, static_cast<float>(request.offsetSeconds));
    _impl->al->alSourcePlay(source);
  }
  _impl->voices[id] = std::move(voice);
  return id;
}

void OpenAlBackend::Pause(VoiceId voice) {
  auto* v = _impl->Find(voice);
  if (!v) return;
  // The source has no buffer yet and nothing to pause; StartPending acts on the flag.
  if (v->pending) {
    v->paused = true;
    return;
  }
  _impl->MakeCurrent();
  _impl->al->alSourcePause(v->source);
}

void OpenAlBackend::Resume(VoiceId voice) {
  auto* v = _impl->Find(voice);
  if (!v) return;
  if (v->pending) {
    v->paused = false;
    return;
  }
  // Playing a source that already plays would restart it, and playing a stopped one would replay
  // it, so only a paused one is touched. State has also made the context current for the call.
  if (State(voice) == VoiceState::Paused) _impl->al->alSourcePlay(v->source);
}

void OpenAlBackend::Stop(VoiceId voice) {
  auto it = _impl->voices.find(voice);
  if (it == _impl->voices.end()) return;
  _impl->MakeCurrent();
  _impl->al->alSourceStop(it->second.source);
  _impl->al->alDeleteSources(1, &it->second.source);
  _impl->voices.erase(it);
}

void OpenAlBackend::SetGain(VoiceId voice, float gain) {
  // A pending voice already has its source, so gain, pitch and loop need no separate case for it.
  if (auto* v = _impl->Find(voice))
    _impl->MakeCurrent(), _impl->al->alSourcef(v->source, AL_GAIN, std::max(0.0f, gain));
}

void OpenAlBackend::SetPitch(VoiceId voice, float pitch) {
  if (auto* v = _impl->Find(voice))
    _impl->MakeCurrent(), _impl->al->alSourcef(v->source, AL_PITCH, std::max(0.01f, pitch));
}

void OpenAlBackend::SetLoop(VoiceId voice, bool loop) {
  if (auto* v = _impl->Find(voice))
    _impl->MakeCurrent(), _impl->al->alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

VoiceState OpenAlBackend::State(VoiceId voice) const {
  // The unique_ptr does not pass its constness on to Impl, so as_const is what picks the const
  // Find.
  const auto* v = std::as_const(*_impl).Find(voice);
  if (!v) return VoiceState::Stopped;
  if (v->pending) return v->paused ? VoiceState::Paused : VoiceState::Playing;
  _impl->MakeCurrent();
  // The starting value stands if the query fails, so a source that cannot be read counts as
  // stopped.
  ALint state = AL_STOPPED;
  _impl->al->alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VoiceState::Playing;
  if (state == AL_PAUSED) return VoiceState::Paused;
  return VoiceState::Stopped;
}

double OpenAlBackend::Position(VoiceId voice) const {
  const auto* v = std::as_const(*_impl).Find(voice);
  if (!v) return 0;
  // Until it starts, a pending voice stands at the offset it will start from.
  if (v->pending) return v->offsetSeconds;
  _impl->MakeCurrent();
  ALfloat seconds = 0;
  _impl->al->alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlBackend::SetPosition(VoiceId voice, double seconds) {
  auto* v = _impl->Find(voice);
  if (!v) return;
  if (v->pending) {
    v->offsetSeconds = std::max(0.0, seconds);
    return;
  }
  _impl->MakeCurrent();
  _impl->al->alSourcef(v->source, AL_SEC_OFFSET, static_cast<float>(std::max(0.0, seconds)));
}

void OpenAlBackend::Update() {
  // Pumped before the sweep, so a loopback voice that runs out in this step is removed in the same
  // call.
  _impl->Pump();
  // Needed even after Pump, which returns early without switching on a real device.
  _impl->MakeCurrent();
  for (auto it = _impl->voices.begin(); it != _impl->voices.end();) {
    Impl::Voice& v = it->second;
    ALint state = AL_STOPPED;
    if (v.pending) {
      // Not ready: it waits. Ready: it plays, unless its clip gave nothing
      // (said by the clip), when it goes as a finished voice does.
      if (!v.clip->decodeReady() || _impl->StartPending(v)) state = AL_PLAYING;
    } else {
      _impl->al->alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    }
    // Paused voices stay; only a stopped source gives up its voice, and its share in the clip with
    // it.
    if (state == AL_STOPPED) {
      _impl->al->alDeleteSources(1, &it->second.source);
      it = _impl->voices.erase(it);
    } else {
      ++it;
    }
  }
  // Runs after the voices are swept, so a clip whose last owner was a voice removed above is
  // caught now. A voice holds its clip, so no voice still uses a buffer whose clip has expired.
  std::erase_if(_impl->buffers, [this](auto& entry) {
    if (!entry.second.clip.expired()) return false;
    _impl->al->alDeleteBuffers(1, &entry.second.buffer);
    return true;
  });
}

}  // namespace Engine
