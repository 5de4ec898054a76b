#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Core/Object.h"

namespace Engine {

namespace EventDetail {

// What a Connection needs of an event without knowing its arguments.
class Core {
 public:
  virtual ~Core() = default;
  virtual void Remove(int64_t id) = 0;
};

// Logged through the engine's log; kept out of the template so Event.h does
// not pull the logger into every header.
void ReportHandlerFailure(const char* what);

}  // namespace EventDetail

// A subscription that removes its handler when it is destroyed, so a
// component that keeps its connections as members unsubscribes by being
// destroyed. Move-only; an empty connection does nothing. It never keeps
// the event alive: a connection that outlives its event is harmless.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<EventDetail::Core> core, int64_t id) : _core(std::move(core)), _id(id) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept : _core(std::move(other._core)), _id(other._id) { other._id = 0; }
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      _core = std::move(other._core);
      _id = other._id;
      other._id = 0;
    }
    return *this;
  }
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto core = _core.lock()) core->Remove(_id);
    _core.reset();
    _id = 0;
  }
  // True while the event exists and the handler is still subscribed through
  // this connection (it may have been removed by other means since).
  bool connected() const { return !_core.expired() && _id != 0; }

 private:
  std::weak_ptr<EventDetail::Core> _core;
  int64_t _id = 0;
};

// The one callback type of the engine, the services and the game: a button's
// onClick, a state machine's onStateChanged, a damageable's onDie.
//
// - Handlers run in the order they were added.
// - A handler removed while the event runs (by an earlier handler of the same
//   call, or because its owner was destroyed) is not called.
// - A handler added while the event runs is called from the next Invoke on.
// - A handler may destroy the object that owns the event; the handlers still
//   due run, and the event's storage lives until the call returns.
// - A handler that throws is logged and the others still run: no exception
//   leaves Invoke.
//
// Three ways to subscribe:
//   Connect(fn)              a scoped Connection; keep it as a member.
//   AddListener(owner, fn)   removed by itself once `owner` is destroyed.
//   AddListener(fn)          for as long as the event lives, or until
//                            RemoveListener(id).
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using ListenerId = int64_t;

  Event() = default;
  // An event belongs to one owner; copying one would copy handlers that
  // capture the original's `this`.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Connection Connect(Handler handler) {
    ListenerId id = Add(nullptr, std::move(handler));
    return Connection(std::weak_ptr<EventDetail::Core>(_state), id);
  }
  ListenerId AddListener(Handler handler) { return Add(nullptr, std::move(handler)); }
  // The handler is dropped, uncalled, once `owner` is no longer alive.
  ListenerId AddListener(const Object* owner, Handler handler) {
    return Add(owner ? owner->Slot() : nullptr, std::move(handler));
  }

  // False when no subscribed handler has that id.
  bool RemoveListener(ListenerId id) { return _state->Drop(id); }
  void RemoveAllListeners() { _state->DropAll(); }
  int listenerCount() const { return _state->Live(); }

  void Invoke(Args... args) {
    // Keeps the entries alive should a handler destroy this event's owner.
    std::shared_ptr<State> state = _state;
    state->depth++;
    // Entries added during the call sit past `n` and wait for the next call.
    const size_t n = state->entries.size();
    for (size_t i = 0; i < n; ++i) {
      Entry& e = state->entries[i];  // a deque never moves its elements on push_back
      if (!e.live) continue;
      if (e.owner && !e.owner->target) {
        e.live = false;
        state->dirty = true;
        continue;
      }
      try {
        e.fn(args...);
      } catch (const std::exception& ex) {
        EventDetail::ReportHandlerFailure(ex.what());
      } catch (...) {
        EventDetail::ReportHandlerFailure("unknown exception");
      }
    }
    state->depth--;
    state->Compact();
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<ObjectSlot> owner;
    Handler fn;
    bool live;
  };

  struct State final : EventDetail::Core {
    std::deque<Entry> entries;
    ListenerId nextId = 0;
    int depth = 0;
    bool dirty = false;
    size_t sweepAt = 16;

    void Remove(int64_t id) override { Drop(id); }
    bool Drop(ListenerId id) {
      for (auto& e : entries)
        if (e.id == id && e.live) {
          e.live = false;
          dirty = true;
          Compact();
          return true;
        }
      return false;
    }
    void DropAll() {
      for (auto& e : entries) e.live = false;
      dirty = true;
      Compact();
    }
    int Live() const {
      int count = 0;
      for (const auto& e : entries)
        if (e.live && (!e.owner || e.owner->target)) ++count;
      return count;
    }
    // Removed entries are only erased between calls: a handler may be
    // removing itself while it runs.
    void Compact() {
      if (!dirty || depth > 0) return;
      std::erase_if(entries, [](const Entry& e) { return !e.live || (e.owner && !e.owner->target); });
      dirty = false;
    }
  };

  ListenerId Add(std::shared_ptr<ObjectSlot> owner, Handler handler) {
    State& s = *_state;
    // Entries of dead owners are otherwise only dropped when the event runs;
    // an event that never runs must not grow without bound.
    if (s.depth == 0 && s.entries.size() >= s.sweepAt) {
      s.dirty = true;
      s.Compact();
      s.sweepAt = std::max<size_t>(16, s.entries.size() * 2);
    }
    const bool live = static_cast<bool>(handler);
    ListenerId id = ++s.nextId;
    s.entries.push_back(Entry{id, std::move(owner), std::move(handler), live});
    return id;
  }

  std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace Engine
