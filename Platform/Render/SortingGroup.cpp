/*
 * Adds the group's layer and order to the fields Behaviour already reflects.
 */
#include "Render/SortingGroup.h"

#include "Core/Reflector.h"

namespace Engine {

void SortingGroup::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("sortingLayer", sortingLayer);
  r.Field("sortingOrder", sortingOrder);
}

}  // namespace Engine
