#pragma once

#include <memory>
#include <vector>

#include "Core/Prefab.h"

namespace Engine {
class Reflector;
}

namespace InkDojo {

// One wave of a stage.
//
// Partial: the dot layouts the drawing panel uses while the wave is fought;
// the enemies come with the fight.
struct MapLevel {
  std::vector<std::shared_ptr<Engine::Prefab>> targetPresetPrefabs;

  void Reflect(Engine::Reflector& r);
};

}  // namespace InkDojo
