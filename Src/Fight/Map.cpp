#include "Fight/Map.h"

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"

namespace InkDojo {

void Map::Reflect(Engine::Reflector& r) {
  r.Field("goldGainResults", goldGainResults);
  r.Field("currentWave", currentWave);
  r.Field("targetPresetPrefabs", targetPresetPrefabs);
}

std::shared_ptr<Engine::Prefab> Map::GetPresetTargets() {
  if (targetPresetPrefabs.empty()) {
    Engine::Debug::LogError(fmt::format("{}: no dot presets; the drawing phase has no dots", gameObject()->Path()),
                            this);
    return nullptr;
  }
  const size_t index = static_cast<size_t>(_currentTargetMapIndex) % targetPresetPrefabs.size();
  _currentTargetMapIndex = static_cast<int>((index + 1) % targetPresetPrefabs.size());
  return targetPresetPrefabs[index];
}

}  // namespace InkDojo
