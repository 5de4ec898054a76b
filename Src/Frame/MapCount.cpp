/*
 * Compares the hand-kept number of maps with the templates found by probing their paths in order.
 */
#include "Frame/MapCount.h"

#include <fmt/format.h>

#include "Core/Prefab.h"
#include "Core/Reflector.h"
#include "Frame/ResourcesManager.h"
#include "Resources/Resources.h"

namespace InkDojo {

void MapCount::Reflect(Engine::Reflector& r) { r.Field("numberMaps", numberMaps); }

int MapCount::CountShippedTemplates() {
  // Counting stops at the first gap: with Map0, Map1 and Map3 the result is 2.
  int count = 0;
  while (Engine::Resources::Exists<Engine::Prefab>(ResourcesManager::MapPath(count))) ++count;
  return count;
}

std::string MapCount::CheckShippedTemplates() const {
  const int shipped = CountShippedTemplates();
  if (shipped == numberMaps) return {};
  std::string asset = Engine::Resources::PathOf(this);
  // Zero is worded separately because shipped - 1 would name map -1. With 3 shipped, the range
  // runs from map 0 to map 2.
  std::string templates =
      shipped == 0 ? fmt::format("none: there is no {}", ResourcesManager::MapPath(0))
                   : fmt::format("{} to {}", ResourcesManager::MapPath(0), ResourcesManager::MapPath(shipped - 1));
  return fmt::format("{}: numberMaps is {} but {} stage templates ship ({})", asset.empty() ? "MapCount" : asset,
                     numberMaps, shipped, templates);
}

}  // namespace InkDojo
