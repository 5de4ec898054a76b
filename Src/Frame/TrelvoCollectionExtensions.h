#pragma once

#include <algorithm>
#include <vector>

namespace InkDojo {

// Collection helpers shared by the game.
class TrelvoCollectionExtensions {
 public:
  // For each item of `others`, collection by collection and in order,
  // removes the first element of `target` equal to it, if any. Returns
  // `target`.
  template <class T, class... Others>
  static std::vector<T>& RemoveRange(std::vector<T>& target, const Others&... others) {
    (RemoveEach(target, others), ...);
    return target;
  }

 private:
  template <class T, class Collection>
  static void RemoveEach(std::vector<T>& target, const Collection& items) {
    for (const auto& item : items) {
      auto it = std::find(target.begin(), target.end(), item);
      if (it != target.end()) target.erase(it);
    }
  }
};

}  // namespace InkDojo
