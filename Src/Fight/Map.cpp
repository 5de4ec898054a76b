#include "Fight/Map.h"

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"

namespace InkDojo {

void Map::Reflect(Engine::Reflector& r) {
  r.Field("goldGainResults", goldGainResults);
  r.Field("currentWave", currentWave);
  r.Field("mapLevels", mapLevels);
}

std::shared_ptr<Engine::Prefab> Map::GetPresetTargets() {
  if (currentWave < 0 || currentWave >= static_cast<int>(mapLevels.size()) ||
      mapLevels[static_cast<size_t>(currentWave)].targetPresetPrefabs.empty()) {
    Engine::Debug::LogError(
        fmt::format("Map: '{}': wave {} has no dot layouts; no drawing phase", gameObject()->name, currentWave), this);
    return nullptr;
  }
  const auto& layouts = mapLevels[static_cast<size_t>(currentWave)].targetPresetPrefabs;
  const size_t index = static_cast<size_t>(_currentTargetMapIndex) % layouts.size();
  _currentTargetMapIndex = static_cast<int>((index + 1) % layouts.size());
  return layouts[index];
}

}  // namespace InkDojo
