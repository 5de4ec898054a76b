#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// A multicast callback of a widget (a button's onClick, a slider's
// onValueChanged). Handlers run in the order added. A handler may add or
// remove handlers while the event runs: removed ones that have not run yet
// are skipped, added ones run from the next Invoke on.
template <class... Args>
class UIEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using ListenerId = int64_t;

  // The id removes this one handler again.
  ListenerId AddListener(Handler handler) {
    ListenerId id = ++_nextId;
    _handlers.push_back({id, std::move(handler)});
    return id;
  }
  // False when no handler has that id.
  bool RemoveListener(ListenerId id) {
    for (auto it = _handlers.begin(); it != _handlers.end(); ++it)
      if (it->id == id) {
        _handlers.erase(it);
        return true;
      }
    return false;
  }
  void RemoveAllListeners() { _handlers.clear(); }
  int listenerCount() const { return static_cast<int>(_handlers.size()); }

  void Invoke(Args... args) {
    std::vector<ListenerId> ids;
    ids.reserve(_handlers.size());
    for (const auto& h : _handlers) ids.push_back(h.id);
    for (ListenerId id : ids) {
      Handler fn;
      for (const auto& h : _handlers)
        if (h.id == id) fn = h.fn;
      if (fn) fn(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Handler fn;
  };
  std::vector<Entry> _handlers;
  ListenerId _nextId = 0;
};

}  // namespace Engine
