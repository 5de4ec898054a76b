#include "Core/PlacementStamp.h"

#include "Core/GameObject.h"
#include "Core/Transform.h"

namespace Engine {

namespace {
// Transform::parent(), with the object's accessors seen inline.
const Transform* StampParentOf(const Transform* t) {
  const GameObject* go = t->gameObject();
  const GameObject* up = go ? go->parent() : nullptr;
  return up ? up->transform() : nullptr;
}
}  // namespace

void PlacementStamp::Take(const Transform* t) {
  _levels.clear();
  for (; t; t = StampParentOf(t)) _levels.push_back({t->GetInstanceID(), t->writeCount()});
  _taken = true;
}

bool PlacementStamp::Matches(const Transform* t) const {
  if (!_taken) return false;
  // Instance ids are never reused, and counts only grow: the same ids with
  // the same counts are the same transforms, written no more since.
  size_t i = 0;
  for (; t; t = StampParentOf(t), ++i)
    if (i == _levels.size() || _levels[i].id != t->GetInstanceID() || _levels[i].writes != t->writeCount())
      return false;
  return i == _levels.size();
}

}  // namespace Engine
