#pragma once

#include <map>
#include <memory>
#include <string>

#include "Core/Behaviour.h"

namespace Engine {
class AudioClip;
}

namespace Trelvo::Corvane {

// The sound service's clips, loaded once when the component is added: every
// clip under "Sounds/Effects" and under "Sounds/Musics", by clip name.
class SoundResourcesManager : public Engine::Behaviour {
 public:
  static constexpr const char* EFFECTS_PATH = "Sounds/Effects";
  static constexpr const char* MUSICS_PATH = "Sounds/Musics";

  std::map<std::string, std::shared_ptr<Engine::AudioClip>> effects;
  std::map<std::string, std::shared_ptr<Engine::AudioClip>> musics;

 protected:
  void Awake() override;
};

}  // namespace Trelvo::Corvane
