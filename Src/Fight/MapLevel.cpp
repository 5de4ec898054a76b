/*
 * Hands each field of a wave to the reflector under the name stage data uses.
 */
#include "Fight/MapLevel.h"

#include "Core/Reflector.h"

namespace InkDojo {

void MapLevel::Reflect(Engine::Reflector& r) {
  r.Field("isRandom", isRandom);
  r.Field("targetPresetPrefabs", targetPresetPrefabs);
  r.Field("enemyCount", enemyCount);
  r.Field("enemyPrefabs", enemyPrefabs);
}

}  // namespace InkDojo
