#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Tween/Tweens.h"

namespace {

using namespace Engine;

constexpr int64_t FRAME_US = 16667;

// Heap allocations per iteration, counted by the binary's operator new.
struct AllocationsPer {
  benchmark::State& state;
  uint64_t start = BenchSupport::Allocations();
  ~AllocationsPer() {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(BenchSupport::Allocations() - start),
                                                  benchmark::Counter::kAvgIterations);
  }
};

// Values to animate, owned by `owners` objects (one, or one per value).
struct Floats {
  std::vector<std::unique_ptr<Object>> owners;
  std::vector<float> values;
  Floats(size_t count, size_t ownerCount) : values(count) {
    for (size_t i = 0; i < ownerCount; ++i) owners.push_back(std::make_unique<Object>("Owner"));
  }
  Object* OwnerOf(size_t i) const { return owners[i % owners.size()].get(); }
};

bool g_mixedEases = true;
Ease state_ease(size_t i) { return g_mixedEases ? static_cast<Ease>(i % 31) : Ease::OutQuad; }

void StartAll(Floats& f) {
  for (size_t i = 0; i < f.values.size(); ++i)
    Tweens::To(f.OwnerOf(i), &f.values[i], 1.0f, 3600.0f).SetEase(state_ease(i));
}

// Steady state: every tween running, none finishing. Arg 1 is the number of
// owners: one shared owner, or one object per tween (cold target checks).
void BM_RunningFloatTweens(benchmark::State& state) {
  EngineLoop engine;
  Floats f(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)));
  g_mixedEases = state.range(2) != 0;
  StartAll(f);
  AllocationsPer allocations{state};
  for (auto _ : state) {
    engine.clock.Advance(FRAME_US);
    engine.tweens().Update(engine.clock);
    benchmark::DoNotOptimize(f.values.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunningFloatTweens)
    ->Args({64000, 1, 0})
    ->Args({64000, 1, 1})
    ->Args({64000, 64000, 1})
    ->Unit(benchmark::kMicrosecond);

// Starting a burst of tweens into a manager that has held as many before
// (the usual case after the first burst of a run).
void BM_StartFloatTweens(benchmark::State& state) {
  EngineLoop engine;
  Floats f(static_cast<size_t>(state.range(0)), 1);
  StartAll(f);
  engine.tweens().Clear();
  AllocationsPer allocations{state};
  for (auto _ : state) {
    StartAll(f);
    state.PauseTiming();
    engine.tweens().Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StartFloatTweens)->Arg(64000)->Unit(benchmark::kMicrosecond);

// The first burst, into an empty manager: includes growing the storage.
void BM_StartFloatTweensCold(benchmark::State& state) {
  Floats f(static_cast<size_t>(state.range(0)), 1);
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<EngineLoop>();
    state.ResumeTiming();
    StartAll(f);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StartFloatTweensCold)->Arg(64000)->Unit(benchmark::kMicrosecond);

// Tweens that finish and are replaced every frame, with a callback each.
void BM_FinishingFloatTweens(benchmark::State& state) {
  EngineLoop engine;
  Floats f(static_cast<size_t>(state.range(0)), 1);
  int64_t finished = 0;
  AllocationsPer allocations{state};
  for (auto _ : state) {
    for (size_t i = 0; i < f.values.size(); ++i)
      Tweens::To(f.OwnerOf(i), &f.values[i], 1.0f, 0.01f).OnComplete([&finished] { ++finished; });
    engine.clock.Advance(FRAME_US);
    engine.tweens().Update(engine.clock);
  }
  benchmark::DoNotOptimize(finished);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FinishingFloatTweens)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Transform moves on separate game objects, the game's usual tween.
void BM_RunningMoves(benchmark::State& state) {
  EngineLoop engine;
  std::vector<Transform*> transforms;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto* go = GameObject::Create("Moved");
    transforms.push_back(go->transform());
    Tweens::Move(go->transform(), {1, 2, 0}, 3600.0f).SetEase(Ease::InOutSine);
  }
  AllocationsPer allocations{state};
  for (auto _ : state) {
    engine.clock.Advance(FRAME_US);
    engine.tweens().Update(engine.clock);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunningMoves)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
