#include <benchmark/benchmark.h>

#include "App/EngineLoop.h"
#include "Core/Behaviour.h"
#include "Core/GameObject.h"

using namespace Engine;

namespace {

class Counter : public Behaviour {
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

// One frame of Update dispatch over N active components, reported per component.
void BM_UpdateDispatch(benchmark::State& state) {
  EngineLoop engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n / 10; ++i) {
    auto* go = GameObject::Create("Go");
    for (int j = 0; j < 10; ++j) go->AddComponent<Counter>();
  }
  engine.Step(0.016);  // starts
  for (auto _ : state) engine.Step(0.016);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

class Waiter : public Behaviour {
 public:
  Routine Loop(double seconds) {
    while (true) co_await Wait(seconds);
  }
};

// Frames with N routines pending on long waits (none due): the cost of holding them.
void BM_PendingWaits(benchmark::State& state) {
  EngineLoop engine;
  const int n = static_cast<int>(state.range(0));
  auto* w = GameObject::Create("W")->AddComponent<Waiter>();
  for (int i = 0; i < n; ++i) w->StartRoutine(w->Loop(1000.0 + i));
  for (auto _ : state) engine.Step(0.016);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PendingWaits)->Arg(10000);

// Frames where every one of N routines is due and waits again: the worst case.
void BM_DueWaits(benchmark::State& state) {
  EngineLoop engine;
  const int n = static_cast<int>(state.range(0));
  auto* w = GameObject::Create("W")->AddComponent<Waiter>();
  for (int i = 0; i < n; ++i) w->StartRoutine(w->Loop(0.0));
  for (auto _ : state) engine.Step(0.016);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DueWaits)->Arg(10000);

}  // namespace
