#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

#include "Core/Object.h"

namespace Engine {

// A weak handle to an engine object: the only way one engine object refers to
// another. It reads as empty once its target has been destroyed, so no scene
// object ever holds a dangling pointer. Raw pointers obtained from it are for
// the duration of a call only.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                                        // NOLINT: reads like a pointer
  Ref(T* target) : _slot(target ? target->Slot() : nullptr) {}  // NOLINT
  template <class U>
  requires std::derived_from<U, T> Ref(const Ref<U>& other) : _slot(other.RawSlot()) {}  // NOLINT

  T* Get() const {
    if (!_slot || !_slot->target) return nullptr;
    return static_cast<T*>(_slot->target);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsEmpty() const { return Get() == nullptr; }
  void Reset() { _slot.reset(); }

  // Downcast; empty when the target is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

  const std::shared_ptr<ObjectSlot>& RawSlot() const { return _slot; }

 private:
  std::shared_ptr<ObjectSlot> _slot;
};

}  // namespace Engine
