#include "Fight/MapLevel.h"

#include "Core/Reflector.h"

namespace InkDojo {

void MapLevel::Reflect(Engine::Reflector& r) { r.Field("targetPresetPrefabs", targetPresetPrefabs); }

}  // namespace InkDojo
