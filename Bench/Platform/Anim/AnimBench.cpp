/*
 * Times animation work at two levels: bare curve evaluations, and whole engine steps over many
 * particle systems or animators. The two frame benchmarks build their objects in a fresh engine
 * and step it before the timed loop, so first-frame work stays out. Their item counts turn frame
 * time into a cost per particle or animator.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "Anim/AnimationCurve.h"
#include "Anim/Animator.h"
#include "Anim/AnimatorController.h"
#include "Anim/ParticleSystem.h"
#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Core/Transform.h"

using namespace Engine;

namespace {

// One evaluation of a five-key curve (the brush samples one per dab).
void BM_CurveEvaluate(benchmark::State& state) {
  AnimationCurve c({Keyframe(0, 0, 0, 1), Keyframe(0.25f, 0.6f, 1, 1), Keyframe(0.5f, 1, 0, 0),
                    Keyframe(0.75f, 0.4f, -1, -1), Keyframe(1, 0, 0, 0)});
  float t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(c.Evaluate(t));
    t += 0.0137f;
    // Keeps t within the keys' range, 0 to 1. The 73rd step reaches about 1.0001 and wraps to
    // about 0.0001, so the next pass samples slightly shifted times.
    if (t > 1) t -= 1;
  }
}
BENCHMARK(BM_CurveEvaluate);

// One frame of N particle systems of 100 live particles each, emitting and dying.
void BM_ParticleFrame(benchmark::State& state) {
  EngineLoop engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 100;
    ps->startLifetime = 1.0f;
    ps->gravityModifier = 1;
    ps->colorOverLifetimeEnabled = true;
    ps->colorOverLifetime = Gradient::Between(Color::White(), Color::Clear());
    ps->sizeOverLifetimeEnabled = true;
  }
  // 120 steps make 2 seconds, twice the lifetime: 100 births a second, each living 1 second, leave
  // about 100 alive per system.
  for (int i = 0; i < 120; ++i) engine.Step(1.0 / 60);  // reach the steady state
  for (auto _ : state) engine.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n * 100);
}
BENCHMARK(BM_ParticleFrame)->Arg(10);

// One frame of N animators, each driving three float tracks on a child.
void BM_AnimatorFrame(benchmark::State& state) {
  EngineLoop engine;
  // The "Body" path must match the child's name below. Each track ends on its starting value, so
  // the loop has no jump.
  auto controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
    "clips": { "Idle": { "loop": true, "curves": [
      {"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]]},
      {"path": "Body", "property": "localScale.x", "keys": [[0, 1], [0.5, 1.1], [1, 1]]},
      {"path": "Body", "property": "localEulerAngles.z", "keys": [[0, -5], [0.5, 5], [1, -5]]} ] } },
    "states": [ { "name": "Idle", "clip": "Idle" } ] })"),
                                                 "Bench", "bench");
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto* go = GameObject::Create("Fighter");
    GameObject::Create("Body", go->transform());
    go->AddComponent<Animator>()->controller = controller;
  }
  engine.Step(1.0 / 60);
  for (auto _ : state) engine.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimatorFrame)->Arg(100);

}  // namespace
