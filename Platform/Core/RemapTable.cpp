/*
 * Looks up clones by binary search over a vector of pairs ordered by the old object's address; Map
 * falls back to its argument when Find has nothing.
 */
#include "Core/RemapTable.h"

#include <algorithm>

namespace Engine {

void RemapTable::Seal() {
  std::sort(_pairs.begin(), _pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

Object* RemapTable::Find(const Object* from) const {
  auto it = std::lower_bound(_pairs.begin(), _pairs.end(), from,
                             [](const auto& p, const Object* key) { return p.first < key; });
  // lower_bound may stop at a larger key, so equality is checked.
  return it != _pairs.end() && it->first == from ? it->second : nullptr;
}

Object* RemapTable::Map(const Object* from) const {
  Object* to = Find(from);
  return to ? to : const_cast<Object*>(from);
}

}  // namespace Engine
