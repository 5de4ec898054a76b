#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// A multicast callback of a widget (a button's onClick, a slider's
// onValueChanged). Handlers run in the order added. A handler may add or
// remove handlers while the event runs: removed ones that have not run yet
// are skipped, added ones run from the next Invoke on. A handler may even
// destroy the widget that owns the event; the handlers still due run.
template <class... Args>
class UIEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using ListenerId = int64_t;

  UIEvent() = default;
  UIEvent(const UIEvent& other) : _state(std::make_shared<State>(*other._state)) {}
  UIEvent& operator=(const UIEvent& other) {
    if (this != &other) _state = std::make_shared<State>(*other._state);
    return *this;
  }

  // The id removes this one handler again.
  ListenerId AddListener(Handler handler) {
    ListenerId id = ++_state->nextId;
    _state->handlers.push_back({id, std::move(handler)});
    return id;
  }
  // False when no handler has that id.
  bool RemoveListener(ListenerId id) {
    auto& hs = _state->handlers;
    for (auto it = hs.begin(); it != hs.end(); ++it)
      if (it->id == id) {
        hs.erase(it);
        return true;
      }
    return false;
  }
  void RemoveAllListeners() { _state->handlers.clear(); }
  int listenerCount() const { return static_cast<int>(_state->handlers.size()); }

  void Invoke(Args... args) {
    // The handlers outlive this event for the length of the call.
    std::shared_ptr<State> state = _state;
    std::vector<ListenerId> ids;
    ids.reserve(state->handlers.size());
    for (const auto& h : state->handlers) ids.push_back(h.id);
    for (ListenerId id : ids) {
      Handler fn;
      for (const auto& h : state->handlers)
        if (h.id == id) fn = h.fn;
      if (fn) fn(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Handler fn;
  };
  struct State {
    std::vector<Entry> handlers;
    ListenerId nextId = 0;
  };
  std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace Engine
