#pragma once

#include <string>

#include "Core/Behaviour.h"
#include "Core/Event.h"

namespace Trelvo::Corvane {

// Put beside a Button: each click plays `soundName` through the hub's sound
// service, so the player's effects switch and the repeat interval apply to
// button presses as to every other effect.
class SoundButton : public Engine::Behaviour {
 public:
  static constexpr const char* DEFAULT_SOUND = "Button";

  std::string soundName = DEFAULT_SOUND;
  float volume = 1;

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;

 private:
  void Play();

  Engine::Connection _click;
};

}  // namespace Trelvo::Corvane
