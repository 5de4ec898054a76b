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

// A whole frame over N active components (Update and LateUpdate passes and
// every other step), reported per component.
void BM_FrameWithComponents(benchmark::State& state) {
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
BENCHMARK(BM_FrameWithComponents)->Arg(10000);

// The Update pass alone (what the dispatch goal is about), per component.
void BM_UpdatePass(benchmark::State& state) {
  EngineLoop engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n / 10; ++i) {
    auto* go = GameObject::Create("Go");
    for (int j = 0; j < 10; ++j) go->AddComponent<Counter>();
  }
  engine.Step(0.016);
  for (auto _ : state) Lifecycle::RunUpdates();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdatePass)->Arg(10000);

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
