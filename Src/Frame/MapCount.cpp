#include "Frame/MapCount.h"

#include "Core/Reflector.h"

namespace InkDojo {

void MapCount::Reflect(Engine::Reflector& r) { r.Field("numberMaps", numberMaps); }

}  // namespace InkDojo
