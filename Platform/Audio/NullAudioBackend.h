#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "Audio/AudioBackend.h"

namespace Engine {

// A back end that plays nothing and writes down what it was asked to do, for
// tests and for machines without a sound device. Voices advance on the
// engine's unscaled clock (sound does not follow the time scale), so a
// non-looping voice ends after its clip's length divided by its pitch.
// The record keeps the latest RECORD_CAP events at least: a headless run plays
// for hours through this back end and nobody reads what it wrote down.
class NullAudioBackend : public AudioBackend {
 public:
  enum class EventKind { Play, OneShot, Pause, Resume, Stop, Gain, Pitch, Loop };
  struct Event {
    EventKind kind;
    VoiceId voice = 0;
    std::string clip;    // clip name
    std::string source;  // name of the source's game object
    int64_t sourceId = 0;
    float gain = 0;  // effective gain after the event
    float pitch = 1;
    bool loop = false;
    int64_t frame = 0;
  };

  static constexpr size_t RECORD_CAP = 1024;

  std::string Name() const override { return "null"; }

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

  const std::vector<Event>& events() const { return _events; }
  void ClearEvents() { _events.clear(); }
  // Events of one kind, in order.
  std::vector<Event> EventsOf(EventKind kind) const;
  // Voices that are playing now (not paused, not finished).
  int PlayingCount() const;

  static const char* KindName(EventKind kind);

 private:
  struct Voice {
    VoiceRequest request;
    VoiceState state = VoiceState::Playing;
    double baseSeconds = 0;  // position when `sinceUs` was taken
    int64_t sinceUs = 0;
  };
  double PositionOf(const Voice& v) const;
  bool Finished(const Voice& v) const;
  void Record(EventKind kind, VoiceId id, const Voice& v);

  std::unordered_map<VoiceId, Voice> _voices;
  std::vector<Event> _events;
  VoiceId _next = 1;
};

}  // namespace Engine
