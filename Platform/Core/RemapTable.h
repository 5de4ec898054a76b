#pragma once

#include <utility>
#include <vector>

#include "Core/Object.h"

namespace Engine {

// Old objects of a cloned tree and their clones; references into the tree
// follow the clones, everything else stays.
class RemapTable {
 public:
  void Add(const Object* from, Object* to) { _pairs.emplace_back(from, to); }
  void Reserve(size_t n) { _pairs.reserve(n); }
  // Sorts for lookups; call once the table is complete.
  void Seal();
  // The clone of `from`, or `from` itself when it is outside the tree.
  Object* Map(const Object* from) const;
  // The clone of `from`, or nullptr when it is outside the tree.
  Object* Find(const Object* from) const;

 private:
  std::vector<std::pair<const Object*, Object*>> _pairs;
};

}  // namespace Engine
