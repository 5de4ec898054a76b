#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

class Transform;

// What a world value worked out through a transform was made from: the
// transform's and each ancestor's identity and write count, nearest first.
// While a stamp matches, every local value up the chain is the one it was
// taken with, bit for bit, and every parent link too, so whatever was
// computed from those alone would come out the same again. Reading the
// counts settles waiting poses, as the walks it stands in for do.
class PlacementStamp {
 public:
  // Records `t`'s chain as it is now (nullptr: the empty chain).
  void Take(const Transform* t);
  bool Matches(const Transform* t) const;
  void Clear() {
    _levels.clear();
    _taken = false;
  }

 private:
  struct Level {
    int64_t id;
    uint64_t writes;
  };
  std::vector<Level> _levels;
  bool _taken = false;
};

}  // namespace Engine
