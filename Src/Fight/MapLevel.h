#pragma once

#include <memory>
#include <vector>

#include "Core/Prefab.h"
#include "Core/Vector2Int.h"

namespace Engine {
class Reflector;
}

namespace InkDojo {

// One wave of a stage: how many enemies, drawn from which templates, and the
// dot layouts the drawing panel uses while it is fought.
struct MapLevel {
  // The layouts start at a random one and skip ahead at random; otherwise
  // they come in list order.
  bool isRandom = false;
  std::vector<std::shared_ptr<Engine::Prefab>> targetPresetPrefabs;
  // Drawn from x to y - 1; x = y gives exactly x.
  Engine::Vector2Int enemyCount;
  // Drawn with replacement.
  std::vector<std::shared_ptr<Engine::Prefab>> enemyPrefabs;

  void Reflect(Engine::Reflector& r);
};

}  // namespace InkDojo
