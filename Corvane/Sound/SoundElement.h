#pragma once

#include <cstdint>

#include "Audio/AudioSource.h"
#include "Core/Behaviour.h"
#include "Core/Event.h"
#include "Core/Ref.h"

namespace Trelvo::Corvane {

// One pooled effect player of the sound service, cloned from the service's
// template once per effect key and reused for every later request of that
// key.
class SoundElement : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::AudioSource> audioSource;
  // Seconds of game time: the earliest moment this effect key may start again.
  float time = 0;
  // Raised from the destroy hook, so the pool forgets the element whatever
  // destroyed it (its own object, or the object it was attached to).
  Engine::Event<> onDestroyAction;

  // The same moment as `time`, on the engine's integer clock: deadlines are
  // compared in whole microseconds so that a request exactly `delta` later
  // is never swallowed by a rounding error.
  int64_t timeUs = 0;

  void Reflect(Engine::Reflector& r) override;

 protected:
  void OnDestroy() override;
};

}  // namespace Trelvo::Corvane
