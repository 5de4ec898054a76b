#include "Core/Lifecycle.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/Behaviour.h"
#include "Core/GameObject.h"
#include "Core/HookGuard.h"
#include "Core/OwnHook.h"
#include "Core/Scene.h"
#include "Core/SceneManager.h"
#include "Core/Transform.h"
#include "Time/Time.h"

namespace Engine {

namespace {

// Whether Start matters for a component: its class has a Start of its own,
// or ticks (a tick waits for Start). A brush dab, a text or an image has
// neither, and queueing it would only run the empty Start of Component.
// A class of its own so it may name the protected hook.
struct StartHook : Component {
  static bool Needed(Component* c, const Lifecycle::TickEntry& e) {
    if (e.update || e.lateUpdate) return true;
#if defined(__GNUC__) && !defined(__clang__)
      // The function the object's table holds, as Lifecycle::ReadOverrides
      // reads it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    using Fn = void (*)(Component*);
    return reinterpret_cast<Fn>(c->*(&StartHook::Start)) != reinterpret_cast<Fn>(&StartHook::Start);
#pragma GCC diagnostic pop
#else
    (void)c;
    return true;
#endif
  }
};
// Stable, as std::stable_sort, without its buffer from the heap for the few
// components of a clone; they come mostly in creation order already.
template <class Less>
void StableSortSmall(std::vector<Component*>& comps, Less less) {
  if (comps.size() > 64) {
    std::stable_sort(comps.begin(), comps.end(), less);
    return;
  }
  for (size_t i = 1; i < comps.size(); ++i) {
    Component* c = comps[i];
    size_t j = i;
    for (; j > 0 && less(c, comps[j - 1]); --j) comps[j] = comps[j - 1];
    comps[j] = c;
  }
}

}  // namespace

Lifecycle::State* Lifecycle::Current() {
  EngineLoop* e = EngineLoop::Current();
  return e ? &e->lifecycle() : nullptr;
}

bool Lifecycle::Before(const Component* a, const Component* b) {
  return a->_order != b->_order ? a->_order < b->_order : a->_seq < b->_seq;
}

// ---------------------------------------------------------------- creation

Lifecycle::CreationScope::CreationScope() {
  // Room for a typical clone's objects (a dot, a hit text, a coin), made
  // once instead of growing object by object.
  _created.reserve(16);
  if (State* s = Current()) s->creationScopes.push_back(&_created);
}

Lifecycle::CreationScope::~CreationScope() { Finish(); }

void Lifecycle::CreationScope::Finish() {
  if (!_open) return;
  _open = false;
  State* s = Current();
  if (!s) return;
  std::erase(s->creationScopes, &_created);
  std::vector<GameObject*> active;
  std::vector<Ref<GameObject>> refs;
  refs.swap(_created);
  active.reserve(refs.size());
  for (auto& ref : refs) {
    GameObject* go = ref.Get();
    if (!go) continue;
    go->_inCreation = false;
    if (go->activeInHierarchy()) active.push_back(go);
  }
  if (!active.empty()) OnBecameActive(active);
}

void Lifecycle::OnObjectCreated(GameObject* go) {
  State* s = Current();
  if (!s) return;
  if (!s->creationScopes.empty()) {
    go->_inCreation = true;
    s->creationScopes.back()->emplace_back(go);
  }
  OnComponentAdded(go->transform());
}

void Lifecycle::OnComponentAdded(Component* c) {
  State* s = Current();
  if (!s) return;
  c->_seq = ++s->nextSeq;
  c->_order = c->HookOrder();
  GameObject* go = c->gameObject();
  if (!c->HasLifecycle() || go->_inCreation || !go->activeInHierarchy()) return;
  // Awake may destroy its own object at once; only the handle can tell.
  Ref<Component> alive(c);
  Awaken(c);
  if (alive && c->IsActiveAndEnabled()) Enable(c);
}

// --------------------------------------------------------------- activation

namespace {
size_t ComponentCount(const std::vector<GameObject*>& objects) {
  size_t n = 0;
  for (const GameObject* go : objects) n += go->Components().size();
  return n;
}
}  // namespace

void Lifecycle::OnBecameActive(const std::vector<GameObject*>& objects) {
  std::vector<Component*> comps;
  comps.reserve(ComponentCount(objects));
  for (GameObject* go : objects)
    for (auto& c : go->_components)
      if (c->HasLifecycle() && !c->_destroyed) comps.push_back(c.get());
  StableSortSmall(comps, [](const Component* a, const Component* b) { return Before(a, b); });
  std::vector<Ref<Component>> refs(comps.begin(), comps.end());
  for (auto& ref : refs) {
    Component* c = ref.Get();
    if (c && !c->_awoken && c->gameObject()->activeInHierarchy()) Awaken(c);
  }
  for (auto& ref : refs) {
    Component* c = ref.Get();
    if (c && !c->_enabledState && c->IsActiveAndEnabled()) Enable(c);
  }
}

void Lifecycle::OnBecameInactive(const std::vector<GameObject*>& objects) {
  std::vector<Ref<Component>> refs;
  refs.reserve(ComponentCount(objects));
  for (GameObject* go : objects)
    for (auto& c : go->_components)
      if (c->HasLifecycle()) refs.emplace_back(c.get());
  for (auto& ref : refs) {
    Component* c = ref.Get();
    if (!c) continue;
    // Routines stop for good with their object; they never resume.
    if (Behaviour* b = c->AsBehaviour()) b->StopAllRoutines();
    if (c->_enabledState) Disable(c);
  }
}

void Lifecycle::SetComponentEnabled(Component* c, bool enabled) {
  if (!c->HasLifecycle() || c->_destroyed || !c->gameObject() || c->gameObject()->_inCreation) return;
  if (!c->gameObject()->activeInHierarchy()) return;
  if (enabled && !c->_enabledState) {
    Ref<Component> alive(c);
    if (!c->_awoken) Awaken(c);
    if (alive && c->IsActiveAndEnabled()) Enable(c);
  } else if (!enabled && c->_enabledState) {
    Disable(c);
  }
}

void Lifecycle::Awaken(Component* c) {
  c->_awoken = true;
  if (OwnHook::HasAwake(c)) HookGuard::Run(c, "Awake", [c] { c->Awake(); });
}

void Lifecycle::Enable(Component* c) {
  State* s = Current();
  c->_enabledState = true;
  if (s) {
    TickEntry entry{c->_order, c->_seq, c};
    ReadOverrides(entry);
    if (entry.update || entry.lateUpdate) {
      c->_pendingIndex = static_cast<int>(s->pendingTicks.size());
      s->pendingTicks.push_back(entry);
    } else {
      c->_quietIndex = static_cast<int>(s->quiet.size());
      s->quiet.push_back(c);
    }
    if (!c->_started && !c->_startQueued && StartHook::Needed(c, entry)) {
      c->_startQueued = true;
      s->startQueue.emplace_back(c);
    }
  }
  if (OwnHook::HasOnEnable(c)) HookGuard::Run(c, "OnEnable", [c] { c->OnEnable(); });
}

void Lifecycle::Disable(Component* c) {
  c->_enabledState = false;
  Forget(c);
  if (OwnHook::HasOnDisable(c)) HookGuard::Run(c, "OnDisable", [c] { c->OnDisable(); });
}

void Lifecycle::Forget(Component* c) {
  State* s = Current();
  if (!s) return;
  if (c->_tickIndex >= 0 && c->_tickIndex < static_cast<int>(s->ticks.size()) &&
      s->ticks[c->_tickIndex].component == c) {
    TickEntry& e = s->ticks[c->_tickIndex];
    e.component = nullptr;
    if (e.update && e.updateAt < s->updates.size() && s->updates[e.updateAt].component == c)
      s->updates[e.updateAt].component = nullptr;
    if (e.lateUpdate && e.lateUpdateAt < s->lateUpdates.size() && s->lateUpdates[e.lateUpdateAt].component == c)
      s->lateUpdates[e.lateUpdateAt].component = nullptr;
    s->ticksDirty = true;
  }
  if (c->_pendingIndex >= 0 && c->_pendingIndex < static_cast<int>(s->pendingTicks.size()) &&
      s->pendingTicks[c->_pendingIndex].component == c)
    s->pendingTicks[c->_pendingIndex].component = nullptr;
  if (c->_quietIndex >= 0 && c->_quietIndex < static_cast<int>(s->quiet.size()) && s->quiet[c->_quietIndex] == c) {
    // The last one takes its place: the list has no order to keep.
    Component* last = s->quiet.back();
    s->quiet[c->_quietIndex] = last;
    last->_quietIndex = c->_quietIndex;
    s->quiet.pop_back();
  }
  c->_tickIndex = -1;
  c->_pendingIndex = -1;
  c->_quietIndex = -1;
}

// ------------------------------------------------------------------- frame

void Lifecycle::JoinPendingTicks(State& s) {
  if (s.walking > 0) return;  // never reshape the list under a walk
  if (s.ticksDirty) Compact(s);
  if (s.pendingTicks.empty()) return;
  // The newcomers and the merge work in lists the state keeps, so their room
  // stays for the next frame: a brush trail adds hundreds of dabs a stroke,
  // and fresh lists regrew from nothing every frame. Nothing here runs a
  // hook, so no newcomer can queue meanwhile.
  std::vector<TickEntry>& incoming = s.joining;
  incoming.swap(s.pendingTicks);
  std::erase_if(incoming, [](const TickEntry& e) { return e.component == nullptr; });
  for (auto& e : incoming) e.component->_pendingIndex = -1;
  auto less = [](const TickEntry& a, const TickEntry& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
  };
  if (!incoming.empty()) {
    std::sort(incoming.begin(), incoming.end(), less);
    // Entries ahead of the first newcomer keep their places; only those from
    // there on are merged and numbered again (newcomers mostly land near the
    // end). Every (order, seq) is distinct, so the merged order is the one
    // sorted order of them all.
    const size_t from =
        static_cast<size_t>(std::upper_bound(s.ticks.begin(), s.ticks.end(), incoming.front(), less) - s.ticks.begin());
    std::vector<TickEntry>& moved = s.merging;
    moved.assign(s.ticks.begin() + static_cast<std::ptrdiff_t>(from), s.ticks.end());
    s.ticks.resize(s.ticks.size() + incoming.size());
    std::merge(moved.begin(), moved.end(), incoming.begin(), incoming.end(),
               s.ticks.begin() + static_cast<std::ptrdiff_t>(from), less);
    moved.clear();
    IndexTicks(s, from);
  }
  incoming.clear();
}

void Lifecycle::Compact(State& s) {
  auto gone = [](const TickEntry& e) { return e.component == nullptr; };
  const auto first = std::find_if(s.ticks.begin(), s.ticks.end(), gone);
  const size_t from = static_cast<size_t>(first - s.ticks.begin());
  s.ticks.erase(std::remove_if(first, s.ticks.end(), gone), s.ticks.end());
  IndexTicks(s, from);
  s.ticksDirty = false;
}

void Lifecycle::IndexTicks(State& s, size_t from) {
  // The pass lists keep what the entries before `from` put there: up to the
  // place of the last of them with the hook. Every entry has one hook or
  // both, so the search back is short.
  auto keep = [&s, from](std::vector<PassEntry>& list, bool TickEntry::*has, uint32_t TickEntry::*at) {
    size_t kept = 0;
    for (size_t i = from; i-- > 0;)
      if (s.ticks[i].*has) {
        kept = s.ticks[i].*at + 1;
        break;
      }
    list.resize(kept);
  };
  keep(s.updates, &TickEntry::update, &TickEntry::updateAt);
  keep(s.lateUpdates, &TickEntry::lateUpdate, &TickEntry::lateUpdateAt);
  for (size_t i = from; i < s.ticks.size(); ++i) {
    TickEntry& e = s.ticks[i];
    e.component->_tickIndex = static_cast<int>(i);
    if (e.update) {
      e.updateAt = static_cast<uint32_t>(s.updates.size());
      s.updates.push_back(PassEntry{e.component, e.updateHook});
    }
    if (e.lateUpdate) {
      e.lateUpdateAt = static_cast<uint32_t>(s.lateUpdates.size());
      s.lateUpdates.push_back(PassEntry{e.component, e.lateUpdateHook});
    }
  }
}

void Lifecycle::ReadOverrides(TickEntry& e) {
#if defined(__GNUC__) && !defined(__clang__)
  // GCC reads the function a virtual call would reach from the object's
  // table (its documented bound member function extension); a class that
  // reaches the empty hook of Component has none of its own. Elsewhere every
  // component is walked.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wpmf-conversions"
  // The passes call that function directly: it is the one the virtual call
  // would reach (an adjusting entry included, for a class whose component
  // part is not its first base), without the call's table lookups.
  Component* c = e.component;
  e.updateHook = reinterpret_cast<HookFn>(c->*(&Component::Update));
  e.lateUpdateHook = reinterpret_cast<HookFn>(c->*(&Component::LateUpdate));
  e.update = e.updateHook != reinterpret_cast<HookFn>(&Component::Update);
  e.lateUpdate = e.lateUpdateHook != reinterpret_cast<HookFn>(&Component::LateUpdate);
#pragma GCC diagnostic pop
#else
  e.updateHook = [](Component* c) { c->Update(); };
  e.lateUpdateHook = [](Component* c) { c->LateUpdate(); };
#endif
}

void Lifecycle::RunStarts() {
  State* s = Current();
  if (!s) return;
  // Starts queued by another Start run in the same step.
  while (!s->startQueue.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(s->startQueue);
    std::vector<Component*> comps;
    for (auto& ref : batch)
      if (Component* c = ref.Get()) comps.push_back(c);
    StableSortSmall(comps, [](const Component* a, const Component* b) { return Before(a, b); });
    std::vector<Ref<Component>> ordered(comps.begin(), comps.end());
    for (auto& ref : ordered) {
      Component* c = ref.Get();
      if (!c) continue;
      c->_startQueued = false;
      if (c->_started) continue;
      if (!c->_enabledState) continue;  // queued again on its next OnEnable
      c->_started = true;
      HookGuard::Run(c, "Start", [c] { c->Start(); });
    }
  }
}

// Indexed over the entries present when the pass began: entries may be
// cleared meanwhile, never moved, and what joins waits for the next pass.
// One try block covers the run of hooks up to a throw (no handle per call on
// this hot path); a throwing hook is reported as HookGuard does, with its
// component unless the hook took it out of the list, and the walk goes on.
void Lifecycle::Walk(State& s, const std::vector<PassEntry>& which, const char* name, bool late) {
  ++s.walking;
  struct Done {
    State& s;
    ~Done() { --s.walking; }
  } done{s};
  const size_t n = which.size();
  size_t i = 0;
  while (i < n) {
    bool threw = true;
    std::string what;  // a copy: the exception is gone once its handler ends
    try {
      for (; i < n; ++i) {
        const PassEntry& p = which[i];
        // A component may say its LateUpdate has nothing to do for now.
        if (p.component && p.component->_started && !(late && p.component->_lateUpdateIdle)) p.hook(p.component);
      }
      threw = false;
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
      what = "an exception of unknown type";
    }
    if (!threw) break;
    HookGuard::Report(which[i].component, name, what.c_str());
    ++i;
  }
}

void Lifecycle::RunUpdates() {
  State* s = Current();
  if (!s) return;
  JoinPendingTicks(*s);
  Walk(*s, s->updates, "Update", false);
}

void Lifecycle::RunLateUpdates() {
  State* s = Current();
  if (!s) return;
  Walk(*s, s->lateUpdates, "LateUpdate", true);
}

void Lifecycle::ScheduleDestroy(Object* obj, float delay) {
  State* s = Current();
  if (!s) {
    Object::DestroyImmediate(obj);
    return;
  }
  if (delay > 0) {
    s->delayedDestroys.push_back({Clock::After(Time::NowUs(TimeKind::Game), Clock::ToMicros(delay)), Ref<Object>(obj)});
  } else {
    s->destroyQueue.emplace_back(obj);
  }
}

void Lifecycle::RunDestroys() {
  State* s = Current();
  if (!s) return;
  int64_t now = Time::NowUs(TimeKind::Game);
  for (auto it = s->delayedDestroys.begin(); it != s->delayedDestroys.end();) {
    if (!it->target) {
      it = s->delayedDestroys.erase(it);
    } else if (it->deadlineUs <= now) {
      s->destroyQueue.push_back(it->target);
      it = s->delayedDestroys.erase(it);
    } else {
      ++it;
    }
  }
  // OnDestroy hooks may destroy more; they go in the same step.
  while (!s->destroyQueue.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(s->destroyQueue);
    for (auto& ref : batch)
      if (Object* o = ref.Get()) Object::DestroyImmediate(o);
  }
}

bool Lifecycle::HasPendingDestroys() {
  State* s = Current();
  return s && !s->destroyQueue.empty();
}

// Every enabled component gets the notice, in tick order, those enabled but
// not yet joined and those no pass walks included. A snapshot of handles: a handler may add, destroy
// or disable others; the added wait for the next notice, the gone are skipped.
void Lifecycle::ForEachEnabled(const std::function<void(Component*)>& fn) {
  State* s = Current();
  if (!s) return;
  std::vector<TickEntry> entries;
  entries.reserve(s->ticks.size() + s->pendingTicks.size() + s->quiet.size());
  for (const auto& e : s->ticks)
    if (e.component) entries.push_back(e);
  const auto joined = static_cast<std::ptrdiff_t>(entries.size());
  for (const auto& e : s->pendingTicks)
    if (e.component) entries.push_back(e);
  for (Component* c : s->quiet) entries.push_back(TickEntry{c->_order, c->_seq, c});
  auto less = [](const TickEntry& a, const TickEntry& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
  };
  std::sort(entries.begin() + joined, entries.end(), less);
  std::inplace_merge(entries.begin(), entries.begin() + joined, entries.end(), less);
  std::vector<Ref<Component>> refs;
  refs.reserve(entries.size());
  for (const auto& e : entries) refs.emplace_back(e.component);
  for (auto& r : refs)
    if (Component* c = r.Get(); c && c->_enabledState) fn(c);
}

void Lifecycle::SendApplicationPause(bool paused) {
  ForEachEnabled([paused](Component* c) {
    HookGuard::Run(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
  });
}

void Lifecycle::SendApplicationQuit() {
  ForEachEnabled([](Component* c) { HookGuard::Run(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); }); });
}

}  // namespace Engine
