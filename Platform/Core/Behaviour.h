#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Core/Component.h"
#include "Time/Routine.h"

namespace Engine {

// A component that can be switched on and off, and that owns routines and
// delayed calls. Routines stop for good when the game object becomes
// inactive or is destroyed; delayed calls (Invoke) survive deactivation and
// die with the behaviour.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const override;
  Behaviour* AsBehaviour() final { return this; }

  // Runs `routine` at once up to its first co_await; later resumptions happen
  // in the frame's routine step.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Delayed calls by name, on game time. A delay of 0 still runs the call in
  // a later frame, never inside the call that schedules it.
  void Invoke(std::string name, float delay, std::function<void()> fn);
  void InvokeRepeating(std::string name, float delay, float repeatRate, std::function<void()> fn);
  // By name only: the method must have been registered with RegisterInvokable.
  void Invoke(const std::string& name, float delay);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

 protected:
  // Makes a method callable by name through Invoke(name, delay).
  void RegisterInvokable(std::string name, std::function<void()> fn);

 private:
  friend class Lifecycle;
  void CancelAllTimed();

  bool _enabled = true;
  std::vector<std::shared_ptr<RoutineState>> _routines;
  std::vector<std::shared_ptr<InvokeRecord>> _invokes;
  std::unordered_map<std::string, std::function<void()>> _invokables;
};

}  // namespace Engine
