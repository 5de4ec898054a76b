#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/Behaviour.h"
#include "Core/ComponentRegistry.h"
#include "Core/Instantiator.h"
#include "Core/Prefab.h"
#include "Core/Reflector.h"
#include "Resources/JsonUtility.h"
#include "Resources/Resources.h"

namespace {

using namespace Engine;

// Typical small game components: a few numbers, a colour, a reference.
class Mover : public Behaviour {
 public:
  float speed = 1;
  Vector3 direction;
  int hits = 0;
  Ref<GameObject> target;
  void Reflect(Reflector& r) override {
    r.Field("speed", speed);
    r.Field("direction", direction);
    r.Field("hits", hits);
    r.Field("target", target);
  }
};

class Tint : public Behaviour {
 public:
  Color color = Color::White();
  std::string label;
  bool flip = false;
  void Reflect(Reflector& r) override {
    r.Field("color", color);
    r.Field("label", label);
    r.Field("flip", flip);
  }
};

// A 50-object prefab: a root with 7 groups of 7 children; every object has a
// Mover, every other one a Tint as well.
std::string FiftyObjectPrefab() {
  auto object = [](int i, const std::string& children) {
    std::string comps = R"({ "type": "Mover", "speed": )" + std::to_string(i) +
                        R"(, "direction": [1, 0, 0], "hits": 3, "target": { "ref": "" } })";
    if (i % 2 == 0) comps += R"(, { "type": "Tint", "color": [1, 0.5, 0.25, 1], "label": "o", "flip": true })";
    return R"({ "name": "O)" + std::to_string(i) + R"(", "transform": { "position": [)" + std::to_string(i) +
           R"(, 0, 0], "rotation": [0, 0, 15], "scale": [1, 1, 1] }, "components": [ )" + comps +
           R"( ], "children": [ )" + children + " ] }";
  };
  int n = 1;
  std::string groups;
  for (int g = 0; g < 7; ++g) {
    std::string kids;
    for (int k = 0; k < 6; ++k) kids += (k ? ", " : "") + object(n++ + 100, "");
    groups += (g ? ", " : "") + object(n++, kids);
  }
  return object(0, groups);
}

struct BenchWorld {
  BenchWorld() {
    Debug::SetStderrEnabled(false);
    ComponentRegistry::Register<Mover>("Mover");
    ComponentRegistry::Register<Tint>("Tint");
    dir = std::filesystem::temp_directory_path() / "inkdojo-instantiate-bench";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Fifty.prefab.json") << FiftyObjectPrefab();
    // The same tree as a variant that changes a field on ten of its objects.
    std::string overrides;
    for (int g = 0; g < 7; ++g)
      overrides += (g ? ", " : "") + std::string(R"({ "path": "O)") + std::to_string(g * 7 + 7) +
                   R"(", "type": "Mover", "speed": 9 })";
    for (int k = 0; k < 3; ++k)
      overrides += R"(, { "path": "O7/O)" + std::to_string(101 + k) + R"(", "type": "Mover", "hits": 1 })";
    std::ofstream(dir / "Variant.prefab.json") << R"({ "prefab": "Fifty", "overrides": [ )" << overrides << " ] }";
    Resources::SetRoot(dir.string());
    prefab = Resources::Load<Prefab>("Fifty");
    variant = Resources::Load<Prefab>("Variant");
  }
  ~BenchWorld() {
    prefab.reset();
    Resources::ClearCache();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::shared_ptr<Prefab> prefab;
  std::shared_ptr<Prefab> variant;
};

int CountObjects(const GameObject* go) {
  int n = 1;
  for (const auto& c : go->Children()) n += CountObjects(c.get());
  return n;
}

// From a prefab whose JSON was parsed once, at load (as the resource cache
// keeps it): the cost of every Instantiate after the first, without parsing.
void BM_InstantiateParsedPrefab50(benchmark::State& state) {
  BenchWorld world;
  EngineLoop engine;
  if (!world.prefab) {
    state.SkipWithError("prefab did not load");
    return;
  }
  if (GameObject* probe = Instantiate(*world.prefab); !probe || CountObjects(probe) != 50) {
    state.SkipWithError("prefab does not have 50 objects");
    return;
  }
  for (auto _ : state) {
    GameObject* go = Instantiate(*world.prefab);
    benchmark::DoNotOptimize(go);
    state.PauseTiming();
    Object::DestroyImmediate(go);
    engine.Step(0.01);  // drains the start queue and pending ticks as a game would
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateParsedPrefab50)->Unit(benchmark::kMicrosecond);

// From the JSON text: parsing it (as a prefab's first load does) and then
// instantiating the result.
void BM_ParseAndInstantiatePrefab50(benchmark::State& state) {
  BenchWorld world;
  EngineLoop engine;
  const std::string text = FiftyObjectPrefab();
  for (auto _ : state) {
    Json doc;
    if (!JsonUtility::Parse(text, "Fifty.prefab.json", doc)) {
      state.SkipWithError("prefab did not parse");
      return;
    }
    Prefab prefab(std::move(doc), "Fifty.prefab.json");
    GameObject* go = Instantiate(prefab);
    benchmark::DoNotOptimize(go);
    state.PauseTiming();
    Object::DestroyImmediate(go);
    engine.Step(0.01);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ParseAndInstantiatePrefab50)->Unit(benchmark::kMicrosecond);

void BM_InstantiateVariant50(benchmark::State& state) {
  BenchWorld world;
  EngineLoop engine;
  Debug::ClearCaptured();
  GameObject* probe = world.variant ? Instantiate(*world.variant) : nullptr;
  if (!probe || CountObjects(probe) != 50 || !Debug::Captured().empty()) {
    state.SkipWithError("variant did not build cleanly");
    return;
  }
  for (auto _ : state) {
    GameObject* go = Instantiate(*world.variant);
    benchmark::DoNotOptimize(go);
    state.PauseTiming();
    Object::DestroyImmediate(go);
    engine.Step(0.01);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateVariant50)->Unit(benchmark::kMicrosecond);

void BM_InstantiateLive50(benchmark::State& state) {
  BenchWorld world;
  EngineLoop engine;
  GameObject* original = world.prefab ? Instantiate(*world.prefab) : nullptr;
  if (!original) {
    state.SkipWithError("prefab did not load");
    return;
  }
  for (auto _ : state) {
    GameObject* go = Instantiate(original);
    benchmark::DoNotOptimize(go);
    state.PauseTiming();
    Object::DestroyImmediate(go);
    engine.Step(0.01);  // drains the start queue and pending ticks as a game would
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateLive50)->Unit(benchmark::kMicrosecond);

}  // namespace
