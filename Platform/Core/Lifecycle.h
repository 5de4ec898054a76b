#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Core/Ref.h"

namespace Engine {

class Component;
class GameObject;
class Object;

// The engine's side of the component lifecycle: which hooks run when, in
// which order, and the deferred structural changes. Component.h states the
// order; this class enforces it for the running EngineLoop.
class Lifecycle {
 public:
  // What a pass calls for a component: the function its virtual hook
  // reaches, read once when it joins.
  using HookFn = void (*)(Component*);
  struct PassEntry {
    Component* component;  // nullptr once removed
    HookFn hook;
  };

  struct TickEntry {
    int order;
    int64_t seq;
    Component* component;  // nullptr once removed; compacted between walks
    // Whether its class has an Update / LateUpdate of its own: most
    // components (graphics, transforms' kin) have neither, and the passes
    // walk only those that do.
    bool update = true;
    bool lateUpdate = true;
    // Its places in updates and lateUpdates, while it has them.
    uint32_t updateAt = 0;
    uint32_t lateUpdateAt = 0;
    HookFn updateHook = nullptr;
    HookFn lateUpdateHook = nullptr;
  };

  // The tick list is walked by index and never moves while a walk runs:
  // removals only clear an entry, additions wait in pendingTicks, and both
  // are folded in at the start of the next Update pass, when no walk runs.
  struct State {
    std::vector<TickEntry> ticks;  // sorted by (order, seq)
    // The components of ticks with an Update, in order; the passes walk
    // these, and a removal clears its place here as in ticks.
    std::vector<PassEntry> updates;
    std::vector<PassEntry> lateUpdates;   // the same for LateUpdate
    std::vector<TickEntry> pendingTicks;  // joined at the start of the next Update pass
    // Enabled components whose class has neither an Update nor a LateUpdate
    // (images, texts, brush dabs): no pass walks them, so they stay out of
    // the sorted list, which would otherwise renumber its tail for each one
    // that comes and goes. Unordered; the notices sort them in.
    std::vector<Component*> quiet;
    std::vector<TickEntry> joining;  // room for the join, kept between frames
    std::vector<TickEntry> merging;
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<Object>> destroyQueue;
    struct Delayed {
      int64_t deadlineUs;
      Ref<Object> target;
    };
    std::vector<Delayed> delayedDestroys;
    std::vector<std::vector<Ref<GameObject>>*> creationScopes;
    int64_t nextSeq = 0;
    int walking = 0;  // Update or LateUpdate passes under way (nested only by misuse)
    bool ticksDirty = false;
  };

  // Opened by every loader (scene load, Instantiate). Objects created while
  // it is open get no hooks until it closes; then all Awake calls of the
  // batch run in ascending hook order, then all OnEnable calls.
  class CreationScope {
   public:
    CreationScope();
    ~CreationScope();
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;
    // Runs the batch's hooks now; the destructor does it otherwise.
    void Finish();

   private:
    // Handles: an object of the batch may be destroyed before the batch closes.
    std::vector<Ref<GameObject>> _created;
    bool _open = true;
  };

  static void OnObjectCreated(GameObject* go);
  static void OnComponentAdded(Component* c);
  static void OnBecameActive(const std::vector<GameObject*>& objects);
  static void OnBecameInactive(const std::vector<GameObject*>& objects);
  static void SetComponentEnabled(Component* c, bool enabled);
  static void ScheduleDestroy(Object* obj, float delay);
  // Tears a component out of every list; its hooks have already run.
  static void Forget(Component* c);

  // The frame's steps.
  static void RunStarts();
  static void RunUpdates();
  static void RunLateUpdates();
  static void RunDestroys();
  // Whether Destroy calls wait for RunDestroys (not counting delayed ones).
  static bool HasPendingDestroys();

  // To every enabled component, in tick order, started or not. The
  // EngineLoop decides when (see EngineLoop.h); these deliver at once.
  static void SendApplicationPause(bool paused);
  static void SendApplicationQuit();

  // Hook order numbers compare first, creation order second.
  static bool Before(const Component* a, const Component* b);

 private:
  static State* Current();
  static void Awaken(Component* c);
  static void Enable(Component* c);
  static void Disable(Component* c);
  static void JoinPendingTicks(State& s);
  static void ForEachEnabled(const std::function<void(Component*)>& fn);
  static void Compact(State& s);
  // Numbers the entries from `from` on; those before it have not moved.
  static void IndexTicks(State& s, size_t from);
  static void ReadOverrides(TickEntry& e);
  // `late`: the LateUpdate pass, which skips components that say they are idle.
  static void Walk(State& s, const std::vector<PassEntry>& which, const char* name, bool late);
};

}  // namespace Engine
