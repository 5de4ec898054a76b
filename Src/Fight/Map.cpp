#include "Fight/Map.h"

#include "Core/Reflector.h"

namespace InkDojo {

void Map::Reflect(Engine::Reflector& r) {
  r.Field("goldGainResults", goldGainResults);
  r.Field("currentWave", currentWave);
}

}  // namespace InkDojo
