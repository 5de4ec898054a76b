/*
 * Keeps the timed work a behaviour owns: routines and delayed calls, both run by the engine's
 * routine scheduler. The behaviour and the scheduler share each record, so work is ended by
 * marking or stopping the record, not just by forgetting it here. Finished records are swept out
 * when new work is added.
 */
#include "Core/Behaviour.h"

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Core/Lifecycle.h"
#include "Time/RoutineScheduler.h"

namespace Engine {

// Delayed calls hold a raw pointer to this object as owner, so they must be cancelled before it
// goes.
Behaviour::~Behaviour() { CancelAllTimed(); }

void Behaviour::SetEnabled(bool value) {
  if (_enabled == value) return;
  // Stored before Lifecycle is told, so IsActiveAndEnabled already sees the new value during that
  // call.
  _enabled = value;
  Lifecycle::SetComponentEnabled(this, value);
}

bool Behaviour::IsActiveAndEnabled() const { return _enabled && Component::IsActiveAndEnabled(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  EngineLoop* engine = EngineLoop::Current();
  if (!engine) {
    Debug::LogError("StartRoutine called with no engine running", this);
    return {};
  }
  // Only the game object's activity counts: a disabled behaviour on an active object can still
  // start routines.
  if (!IsAlive() || !gameObject() || !gameObject()->activeInHierarchy()) {
    Debug::LogWarning(
        fmt::format("Routine not started: game object '{}' is inactive", gameObject() ? gameObject()->name : name),
        this);
    return {};
  }
  std::erase_if(_routines, [](const auto& s) { return s->done; });
  auto state = engine->routines().Start(std::move(routine), this);
  // Start may run the routine to its end at once; then there is nothing left to track.
  if (!state->done) _routines.push_back(state);
  return RoutineHandle(state);
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { handle.Stop(); }

void Behaviour::StopAllRoutines() {
  // Loops over a local list, so a change to _routines while a routine stops cannot upset the
  // iteration.
  auto routines = std::move(_routines);
  _routines.clear();
  for (auto& s : routines)
    if (s->scheduler) s->scheduler->Stop(s);
}

void Behaviour::Invoke(std::string name_, float delay, std::function<void()> fn) {
  // The negative rate marks a call that runs once.
  InvokeRepeating(std::move(name_), delay, -1.0f, std::move(fn));
}

void Behaviour::InvokeRepeating(std::string name_, float delay, float repeatRate, std::function<void()> fn) {
  EngineLoop* engine = EngineLoop::Current();
  if (!engine) return;
  std::erase_if(_invokes, [](const auto& r) { return r->done || r->cancelled; });
  auto rec = std::make_shared<InvokeRecord>();
  rec->name = std::move(name_);
  rec->fn = std::move(fn);
  rec->owner = this;
  // Any negative rate is stored as -1; a rate of 0 is not, and so does not mean once.
  rec->repeatUs = repeatRate < 0 ? -1 : Clock::ToMicros(repeatRate);
  _invokes.push_back(rec);
  engine->routines().ScheduleInvoke(rec, Clock::ToMicros(delay));
}

void Behaviour::Invoke(const std::string& name_, float delay) {
  auto it = _invokables.find(name_);
  if (it == _invokables.end()) {
    Debug::LogError(fmt::format("Trying to Invoke method: {}.{} couldn't be called.", TypeName(), name_), this);
    return;
  }
  // Passes a copy of the function: registering the name again later leaves calls already scheduled
  // unchanged.
  Invoke(name_, delay, it->second);
}

void Behaviour::RegisterInvokable(std::string name_, std::function<void()> fn) {
  _invokables[std::move(name_)] = std::move(fn);
}

void Behaviour::CancelInvoke(std::string_view name_) {
  // Marks every call of that name, since several may be pending; the flag is what the scheduler's
  // shared record shows.
  for (auto& r : _invokes)
    if (r->name == name_) r->cancelled = true;
  std::erase_if(_invokes, [](const auto& r) { return r->cancelled; });
}

void Behaviour::CancelInvoke() {
  for (auto& r : _invokes) r->cancelled = true;
  _invokes.clear();
}

bool Behaviour::IsInvoking(std::string_view name_) const {
  for (const auto& r : _invokes)
    if (r->name == name_ && !r->done && !r->cancelled) return true;
  return false;
}

bool Behaviour::IsInvoking() const {
  for (const auto& r : _invokes)
    if (!r->done && !r->cancelled) return true;
  return false;
}

void Behaviour::CancelAllTimed() {
  StopAllRoutines();
  CancelInvoke();
}

}  // namespace Engine
