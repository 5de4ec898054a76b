#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Trelvo::Corvane {

// A multicast callback: handlers run in the order they were added. A handler
// added or removed while the callback runs takes effect from the next call.
template <class... Args>
class Callback {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler handler) {
    _handlers.emplace_back(++_lastId, std::move(handler));
    return _lastId;
  }
  void Remove(int id) {
    std::erase_if(_handlers, [id](const auto& h) { return h.first == id; });
  }
  void Clear() { _handlers.clear(); }
  size_t Count() const { return _handlers.size(); }

  void Invoke(Args... args) const {
    auto handlers = _handlers;
    for (const auto& h : handlers)
      if (h.second) h.second(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> _handlers;
  int _lastId = 0;
};

}  // namespace Trelvo::Corvane
