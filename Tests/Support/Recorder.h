#pragma once

#include <string>
#include <vector>

#include "Core/Behaviour.h"
#include "Core/GameObject.h"

namespace EngineTesting {

// A behaviour that writes every hook it gets into a shared journal as
// "<label>.<Hook>", so tests can pin the engine's call order.
class Recorder : public Engine::Behaviour {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label;
  int order = 0;
  bool recordTicks = true;

  int HookOrder() const override { return order; }

 protected:
  void Note(const char* hook) {
    if (journal) journal->push_back(label + "." + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (recordTicks) Note("Update");
  }
  void LateUpdate() override {
    if (recordTicks) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// Adds a recorder with an order number and a label to `go`.
inline Recorder* AddRecorder(Engine::GameObject* go, std::vector<std::string>& journal, std::string label,
                             int order = 0) {
  auto c = std::make_unique<Recorder>();
  c->journal = &journal;
  c->label = std::move(label);
  c->order = order;
  return static_cast<Recorder*>(go->AttachComponent(std::move(c)));
}

}  // namespace EngineTesting
