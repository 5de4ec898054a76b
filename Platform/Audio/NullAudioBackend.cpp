/*
 * Keeps voices as bookkeeping on the real clock, makes no sound, and records plays, stops and
 * changes of setting as events. Nothing advances a voice step by step: its position is worked out
 * on demand as baseSeconds plus the time since sinceUs, scaled by the pitch. A change that alters
 * this sum, such as pitch, loop or pause, therefore first folds the elapsed time into baseSeconds
 * under the old settings. Update only removes voices that have run out; State already reports
 * those as stopped.
 */
#include "Audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "Audio/AudioClip.h"
#include "Time/Clock.h"
#include "Time/Time.h"

namespace Engine {

namespace {
int64_t NowUs() { return Time::NowUs(TimeKind::Real); }
// In double from whole sample frames, so a 0.1 s clip ends after exactly 0.1 s.
double LengthOf(const VoiceRequest& r) {
  // A missing clip or rate gives length 0, which ends a playing voice at once unless it loops.
  return r.clip && r.clip->frequency() > 0 ? static_cast<double>(r.clip->samples()) / r.clip->frequency() : 0.0;
}
}  // namespace

const char* NullAudioBackend::KindName(EventKind kind) {
  switch (kind) {
    case EventKind::Play: return "Play";
    case EventKind::OneShot: return "OneShot";
    case EventKind::Pause: return "Pause";
    case EventKind::Resume: return "Resume";
    case EventKind::Stop: return "Stop";
    case EventKind::Gain: return "Gain";
    case EventKind::Pitch: return "Pitch";
    case EventKind::Loop: return "Loop";
  }
  return "?";
}

double NullAudioBackend::PositionOf(const Voice& v) const {
  // A paused voice has its position frozen in baseSeconds, and sinceUs means nothing until Resume
  // sets it again.
  if (v.state != VoiceState::Playing) return v.baseSeconds;
  double elapsed = Clock::ToSeconds(NowUs() - v.sinceUs) * std::max(0.0f, v.request.pitch);
  double pos = v.baseSeconds + elapsed;
  double length = LengthOf(v.request);
  // A base of 0.5 s and 2 s elapsed at pitch 1.5 make 3.5 s, which in a looping clip of 2 s is 1.5
  // s.
  if (v.request.loop && length > 0) return std::fmod(pos, length);
  return std::min(pos, length);
}

bool NullAudioBackend::Finished(const Voice& v) const {
  if (v.state != VoiceState::Playing || v.request.loop) return false;
  double length = LengthOf(v.request);
  return v.baseSeconds + Clock::ToSeconds(NowUs() - v.sinceUs) * std::max(0.0f, v.request.pitch) >= length;
}

void NullAudioBackend::Record(EventKind kind, VoiceId id, const Voice& v) {
  // Past the cap the older half goes, so a push stays cheap on average.
  if (_events.size() >= 2 * RECORD_CAP) _events.erase(_events.begin(), _events.end() - RECORD_CAP);
  _events.push_back({kind, id, v.request.clip ? v.request.clip->name : std::string(), v.request.sourceName,
                     v.request.sourceId, v.request.gain, v.request.pitch, v.request.loop, Time::frameCount()});
}

VoiceId NullAudioBackend::Play(const VoiceRequest& request) {
  if (!request.clip) return 0;
  VoiceId id = _next++;
  Voice& v = _voices[id];
  v.request = request;
  v.baseSeconds = std::max(0.0, request.offsetSeconds);
  v.sinceUs = NowUs();
  Record(request.oneShot ? EventKind::OneShot : EventKind::Play, id, v);
  return id;
}

void NullAudioBackend::Pause(VoiceId voice) {
  auto it = _voices.find(voice);
  // A voice that ran out still has the state Playing until Update. Pausing it would bring it back
  // as Paused, and Update would then keep it.
  if (it == _voices.end() || it->second.state != VoiceState::Playing || Finished(it->second)) return;
  // Read before the state changes, because PositionOf returns the old base for a paused voice.
  it->second.baseSeconds = PositionOf(it->second);
  it->second.state = VoiceState::Paused;
  Record(EventKind::Pause, voice, it->second);
}

void NullAudioBackend::Resume(VoiceId voice) {
  auto it = _voices.find(voice);
  if (it == _voices.end() || it->second.state != VoiceState::Paused) return;
  it->second.state = VoiceState::Playing;
  // Counting restarts here, which leaves out the time spent paused.
  it->second.sinceUs = NowUs();
  Record(EventKind::Resume, voice, it->second);
}

void NullAudioBackend::Stop(VoiceId voice) {
  auto it = _voices.find(voice);
  if (it == _voices.end()) return;
  // A voice that ran out by itself writes no Stop event, though it is still erased.
  if (State(voice) != VoiceState::Stopped) Record(EventKind::Stop, voice, it->second);
  _voices.erase(it);
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
  auto it = _voices.find(voice);
  if (it == _voices.end() || it->second.request.gain == gain) return;
  it->second.request.gain = gain;
  Record(EventKind::Gain, voice, it->second);
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
  auto it = _voices.find(voice);
  if (it == _voices.end() || it->second.request.pitch == pitch) return;
  // Folded in at the old pitch: after 1 s at pitch 1, a switch to pitch 2 must leave the voice at
  // 1 s, where the new pitch applied to the whole time would put it at 2 s.
  it->second.baseSeconds = PositionOf(it->second);
  it->second.sinceUs = NowUs();
  it->second.request.pitch = pitch;
  Record(EventKind::Pitch, voice, it->second);
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
  auto it = _voices.find(voice);
  if (it == _voices.end() || it->second.request.loop == loop) return;
  // A 2 s clip that has looped for 5 s is at 1 s. Without this fold, turning the loop off would
  // count the full 5 s and finish the voice at once.
  it->second.baseSeconds = PositionOf(it->second);
  it->second.sinceUs = NowUs();
  it->second.request.loop = loop;
  Record(EventKind::Loop, voice, it->second);
}

VoiceState NullAudioBackend::State(VoiceId voice) const {
  auto it = _voices.find(voice);
  if (it == _voices.end() || Finished(it->second)) return VoiceState::Stopped;
  return it->second.state;
}

double NullAudioBackend::Position(VoiceId voice) const {
  auto it = _voices.find(voice);
  // A finished voice that does not loop reports its full length until Update removes it, and 0
  // after that.
  return it == _voices.end() ? 0 : PositionOf(it->second);
}

void NullAudioBackend::SetPosition(VoiceId voice, double seconds) {
  auto it = _voices.find(voice);
  if (it == _voices.end()) return;
  double length = LengthOf(it->second.request);
  // Placing a playing voice that does not loop at the full length finishes it.
  it->second.baseSeconds = std::clamp(seconds, 0.0, length);
  it->second.sinceUs = NowUs();
}

void NullAudioBackend::Update() {
  std::erase_if(_voices, [this](const auto& entry) { return Finished(entry.second); });
}

std::vector<NullAudioBackend::Event> NullAudioBackend::EventsOf(EventKind kind) const {
  std::vector<Event> out;
  std::copy_if(_events.begin(), _events.end(), std::back_inserter(out),
               [kind](const Event& e) { return e.kind == kind; });
  return out;
}

int NullAudioBackend::PlayingCount() const {
  int n = 0;
  for (const auto& [id, v] : _voices)
    if (State(id) == VoiceState::Playing) ++n;
  return n;
}

}  // namespace Engine
