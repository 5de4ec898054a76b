/*
 * Mixes a set of voices into one stereo float stream, reading 16-bit clip samples in place. Add
 * turns a request into a voice with a position in clip frames and a step for each output frame; a
 * pending voice gets its samples later through Start. Render holds the lock while MixVoice adds
 * each runnable voice to the buffer, moves its position on and marks it ended when it runs out.
 * Ended voices stay in the map, and count towards MAX_VOICES, until Collect or Remove takes them
 * out, so the caller has to keep calling Collect.
 */
#include "Audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "App/Debug.h"
#include "Audio/AudioClip.h"

namespace Engine {

namespace {
constexpr float SAMPLE_SCALE = 1.0f / 32768.0f;
// A pitch of zero or below is raised to this, so the step stays positive and a voice that does not
// loop still reaches its end.
constexpr float MIN_PITCH = 0.01f;
}  // namespace

Mixer::Mixer(int frequency) : _frequency(std::max(1, frequency)) {}

Mixer::Voice* Mixer::Find(VoiceId id) {
  auto it = _voices.find(id);
  return it == _voices.end() ? nullptr : &it->second;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
  auto it = _voices.find(id);
  return it == _voices.end() ? nullptr : &it->second;
}

namespace {
// A voice given its samples: past its end it has nothing to play, unless
// it loops, when the offset wraps into the clip.
template <class V>
void TakeSamples(V& v, const std::vector<int16_t>& samples) {
  v.samples = samples.data();
  // Stereo samples are interleaved: 2000 values in two channels are 1000 frames.
  v.frames = static_cast<int64_t>(samples.size()) / v.channels;
  v.pending = false;
  if (v.frames <= 0) {
    v.ended = true;
  } else if (v.position >= static_cast<double>(v.frames)) {
    // An offset of 250 frames in a looping clip of 100 starts at frame 50.
    if (v.loop)
      v.position = std::fmod(v.position, static_cast<double>(v.frames));
    else
      v.ended = true;
  }
}
}  // namespace

VoiceId Mixer::Add(const VoiceRequest& request, const std::vector<int16_t>* samples, bool pending) {
  if (!request.clip) return 0;
  Voice v;
  v.clip = request.clip;
  v.channels = std::clamp(request.clip->channels(), 1, 2);
  // A 22050 Hz clip on a 44100 Hz output has rate 0.5; at pitch 2 it steps one clip frame for each
  // output frame.
  v.rate = static_cast<double>(std::max(1, request.clip->frequency())) / _frequency;
  v.step = v.rate * std::max(MIN_PITCH, request.pitch);
  // With both gains equal from the start, the first render plays at the requested level instead of
  // ramping up to it.
  v.gain = v.heardGain = std::max(0.0f, request.gain);
  v.loop = request.loop;
  v.position = std::max(0.0, request.offsetSeconds) * request.clip->frequency();
  v.pending = pending || !samples;
  if (!v.pending) TakeSamples(v, *samples);
  bool full = false;
  VoiceId id = 0;
  {
    // The voice is built before the lock is taken and the error is written after it is released,
    // so the render thread waits only for the map.
    std::lock_guard guard(_lock);
    if (_voices.size() >= MAX_VOICES) {
      full = !_loggedFull;
      _loggedFull = true;
    } else {
      id = _next++;
      _voices.emplace(id, std::move(v));
    }
  }
  if (full)
    Debug::LogError(fmt::format("The mixer has no voice left to play {} ({} are playing); the sound is dropped",
                                request.clip->name, MAX_VOICES));
  return id;
}

void Mixer::Start(VoiceId voice, const std::vector<int16_t>& samples) {
  std::lock_guard guard(_lock);
  // A voice that already has its samples is left alone, so a second Start cannot disturb it.
  if (Voice* v = Find(voice); v && v->pending) TakeSamples(*v, samples);
}

std::shared_ptr<const AudioClip> Mixer::ClipOf(VoiceId voice) const {
  std::lock_guard guard(_lock);
  const Voice* v = Find(voice);
  return v ? v->clip : nullptr;
}

void Mixer::Pause(VoiceId voice) {
  std::lock_guard guard(_lock);
  if (Voice* v = Find(voice)) v->paused = true;
}

void Mixer::Resume(VoiceId voice) {
  std::lock_guard guard(_lock);
  if (Voice* v = Find(voice)) v->paused = false;
}

void Mixer::Remove(VoiceId voice) {
  std::shared_ptr<const AudioClip> last;  // a clip's last holder lets go outside the lock
  // Taken after `last` is declared: locals are destroyed in reverse order, so the lock is released
  // before the clip is.
  std::lock_guard guard(_lock);
  auto it = _voices.find(voice);
  if (it == _voices.end()) return;
  last = std::move(it->second.clip);
  _voices.erase(it);
}

void Mixer::SetGain(VoiceId voice, float gain) {
  std::lock_guard guard(_lock);
  if (Voice* v = Find(voice)) v->gain = std::max(0.0f, gain);
}

void Mixer::SetPitch(VoiceId voice, float pitch) {
  std::lock_guard guard(_lock);
  if (Voice* v = Find(voice)) v->step = v->rate * std::max(MIN_PITCH, pitch);
}

void Mixer::SetLoop(VoiceId voice, bool loop) {
  std::lock_guard guard(_lock);
  if (Voice* v = Find(voice)) v->loop = loop;
}

VoiceState Mixer::State(VoiceId voice) const {
  std::lock_guard guard(_lock);
  const Voice* v = Find(voice);
  // An ended voice stays in the map until Collect, so the flag is tested first and wins over
  // paused.
  if (!v || v->ended) return VoiceState::Stopped;
  return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

double Mixer::Position(VoiceId voice) const {
  std::lock_guard guard(_lock);
  const Voice* v = Find(voice);
  if (!v || v->ended) return 0;
  return v->position / std::max(1, v->clip->frequency());
}

void Mixer::SetPosition(VoiceId voice, double seconds) {
  std::lock_guard guard(_lock);
  Voice* v = Find(voice);
  if (!v || v->ended || !std::isfinite(seconds)) return;
  const double position = std::max(0.0, seconds) * v->clip->frequency();
  // A pending voice has no frame count yet and takes any offset; TakeSamples later wraps it or
  // ends the voice.
  if (v->pending || position < static_cast<double>(v->frames)) v->position = position;
}

void Mixer::MixVoice(Voice& v, float* out, int frames) {
  const double end = static_cast<double>(v.frames);
  if (!out) {
    // Advanced unheard: where the voice would be, without its samples.
    v.position += v.step * frames;
    if (v.position >= end) {
      if (v.loop)
        v.position = std::fmod(v.position, end);
      else
        v.ended = true;
    }
    v.heardGain = v.gain;
    return;
  }
  // A gain change ramps over this render instead of stepping: no click.
  const float from = v.heardGain;
  // From 0 to 1 over 4 frames the gains are 0.25, 0.5, 0.75 and 1: counting from i + 1 lands the
  // last frame on the target.
  const float slope = (v.gain - from) / static_cast<float>(frames);
  const int16_t* s = v.samples;
  const int64_t last = v.frames - 1;
  for (int i = 0; i < frames; ++i) {
    // Position 10.25 gives frame 10 and a fraction of 0.25, so three quarters of frame 10 are
    // blended with one quarter of frame 11.
    const auto at = static_cast<int64_t>(v.position);
    const auto frac = static_cast<float>(v.position - static_cast<double>(at));
    // The sample after the last is the first again when looping, else silence.
    const int64_t next = at < last ? at + 1 : (v.loop ? 0 : -1);
    const float gain = from + slope * static_cast<float>(i + 1);
    if (v.channels == 1) {
      const float a = s[at] * SAMPLE_SCALE;
      const float b = next >= 0 ? s[next] * SAMPLE_SCALE : 0.0f;
      const float value = (a + (b - a) * frac) * gain * MONO_SIDE_GAIN;
      out[2 * i] += value;
      out[2 * i + 1] += value;
    } else {
      for (int c = 0; c < 2; ++c) {
        const float a = s[2 * at + c] * SAMPLE_SCALE;
        const float b = next >= 0 ? s[2 * next + c] * SAMPLE_SCALE : 0.0f;
        out[2 * i + c] += (a + (b - a) * frac) * gain;
      }
    }
    v.position += v.step;
    if (v.position >= end) {
      if (!v.loop) {
        v.ended = true;
        break;
      }
      // A step can be longer than a short clip, so the remainder is taken rather than one length
      // subtracted.
      v.position = std::fmod(v.position, end);
    }
  }
  v.heardGain = v.gain;
}

void Mixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  if (out) std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  std::lock_guard guard(_lock);
  // Tested after the fill, so a held mixer hands out silence and not what the buffer held before.
  if (_held) return;
  for (auto& [id, v] : _voices)
    if (!v.paused && !v.pending && !v.ended && v.frames > 0) MixVoice(v, out, frames);
  // Voices that add up past full scale are clipped, not wrapped.
  if (out)
    for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::SetHeld(bool held) {
  std::lock_guard guard(_lock);
  _held = held;
}

std::vector<VoiceId> Mixer::Collect() {
  std::vector<std::shared_ptr<const AudioClip>> released;  // let go outside the lock
  std::vector<VoiceId> pending;
  std::lock_guard guard(_lock);
  for (auto it = _voices.begin(); it != _voices.end();) {
    if (it->second.ended) {
      released.push_back(std::move(it->second.clip));
      it = _voices.erase(it);
      continue;
    }
    if (it->second.pending) pending.push_back(it->first);
    ++it;
  }
  return pending;
}

size_t Mixer::VoiceCount() const {
  std::lock_guard guard(_lock);
  return _voices.size();
}

}  // namespace Engine
