// The engine's side of one frame of a demo-like scene: 30 sprites under a
// camera, 50 labels and a stroke of 500 rotated dabs on an overlay canvas.
// Walking the scene, sorting and batching into the draw list, with the null
// back end (nothing drawn). Goal: at most 0.3 ms per frame, one geometry call
// per run of the same texture.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "Anim/ParticleSystem.h"
#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Core/Lifecycle.h"
#include "Core/Transform.h"
#include "Render/Camera.h"
#include "Render/NullRenderBackend.h"
#include "Render/RenderPipeline.h"
#include "Render/Screen.h"
#include "Render/SortingGroup.h"
#include "Render/Sprite.h"
#include "Render/SpriteRenderer.h"
#include "Render/Texture2D.h"
#include "Sdl/SdlOffscreenBackend.h"
#include "Sdl/SdlWindowBackend.h"
#include "Sdl/TtfText.h"
#include "UI/Canvas.h"
#include "UI/CanvasScaler.h"
#include "UI/RawImage.h"
#include "UI/RectTransform.h"
#include "UI/Text.h"

namespace {

using namespace Engine;

void BuildScene() {
  Lifecycle::CreationScope scope;
  auto* cam = GameObject::Create(Camera::MAIN_NAME)->AddComponent<Camera>();
  cam->orthographicSize = 6.4f;
  cam->transform()->SetLocalPosition({0, 0, -10});

  // 30 sprites on 3 textures, in 3 sorting bands, two of them grouped.
  std::shared_ptr<Texture2D> textures[3] = {std::make_shared<Texture2D>(64, 64), std::make_shared<Texture2D>(64, 64),
                                            std::make_shared<Texture2D>(64, 64)};
  auto* group = GameObject::Create("Fighter");
  group->AddComponent<SortingGroup>();
  for (int i = 0; i < 30; ++i) {
    auto* go = GameObject::Create("Sprite" + std::to_string(i), i < 4 ? group->transform() : nullptr);
    go->transform()->SetLocalPosition({(i % 6) - 3.0f, (i / 6) - 2.0f, 0});
    go->transform()->SetLocalEulerAngles({0, 0, i * 3.0f});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(textures[i / 10]);
    r->sortingOrder = i / 10;
  }

  auto* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
  canvasGo->AddComponent<Canvas>();
  canvasGo->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
  auto* stroke = GameObject::CreateWith<RectTransform>("Stroke", canvasGo->transform());
  auto dab = std::make_shared<Texture2D>(32, 32);
  for (int i = 0; i < 500; ++i) {
    auto* go = GameObject::CreateWith<RectTransform>("Dab", stroke->transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta({40, 24});
    rt->SetAnchoredPosition({i * 2.0f - 500, (i % 50) * 4.0f});
    rt->SetLocalEulerAngles({0, 0, i * 1.5f});
    go->AddComponent<RawImage>()->texture = dab;
  }
  for (int i = 0; i < 50; ++i) {
    auto* go = GameObject::CreateWith<RectTransform>("Label" + std::to_string(i), canvasGo->transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta({400, 60});
    rt->SetAnchoredPosition({(i % 2) * 400.0f - 200, i * 50.0f - 1200});
    auto* t = go->AddComponent<Text>();
    t->text =
        i % 5 == 0 ? "Score <color=#C8372D>" + std::to_string(i * 100) + "</color>" : "Label " + std::to_string(i);
    t->fontSize = 40;
  }
}

void BM_RenderFrameNullBackend(benchmark::State& state) {
  Debug::SetStderrEnabled(false);
  EngineLoop engine;
  Screen::SetResolution(1080, 2340);
  TtfText text;
  NullRenderBackend backend;
  RenderPipeline pipeline(backend);
  text.Install(pipeline.sceneRenderer());
  BuildScene();
  engine.Step(1.0 / 60);
  pipeline.RenderFrame();  // text rasterised once here, as in a real first frame
  for (auto _ : state) {
    pipeline.RenderFrame();
    benchmark::DoNotOptimize(pipeline.drawList().vertices().data());
  }
  state.counters["drawCalls"] = backend.lastDrawCalls;
  state.counters["quads"] = backend.lastQuads;
}
BENCHMARK(BM_RenderFrameNullBackend)->Unit(benchmark::kMicrosecond);

// The draw pass's share of particles: a burst of 500 turning, untextured
// particles placed, sorted and batched (one geometry call), with the null back end.
void BM_ParticleQuadsNullBackend(benchmark::State& state) {
  Debug::SetStderrEnabled(false);
  EngineLoop engine;
  Screen::SetResolution(1080, 2340);
  NullRenderBackend backend;
  RenderPipeline pipeline(backend);
  {
    Lifecycle::CreationScope scope;
    auto* cam = GameObject::Create(Camera::MAIN_NAME)->AddComponent<Camera>();
    cam->orthographicSize = 6.4f;
    cam->transform()->SetLocalPosition({0, 0, -10});
    auto* ps = GameObject::Create("Splash")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->startLifetime = 100.0f;
    ps->startRotation = MinMaxFloat::Between(0, 360);
    ps->maxParticles = 500;
    ps->playOnAwake = false;
    ps->Emit(500);
  }
  engine.Step(1.0 / 60);
  for (auto _ : state) {
    pipeline.RenderFrame();
    benchmark::DoNotOptimize(pipeline.drawList().vertices().data());
  }
  state.counters["drawCalls"] = backend.lastDrawCalls;
  state.counters["quads"] = backend.lastQuads;
}
BENCHMARK(BM_ParticleQuadsNullBackend)->Unit(benchmark::kMicrosecond);

// For reference: the software renderer behind headless screenshots drawing
// the same frame at 720 x 1280 (pictures only, never the yardstick).
void BM_SoftwareFrame(benchmark::State& state) {
  Debug::SetStderrEnabled(false);
  EngineLoop engine;
  Screen::SetResolution(720, 1280);
  TtfText text;
  SdlOffscreenBackend offscreen(720, 1280);
  RenderPipeline pipeline(offscreen);
  text.Install(pipeline.sceneRenderer());
  BuildScene();
  engine.Step(1.0 / 60);
  pipeline.RenderFrame();
  for (auto _ : state) pipeline.RenderFrame();
  state.counters["geometryCalls"] = offscreen.geometryCalls();
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

// For reference: a whole windowed frame (events, engine step, draw list, SDL
// replay and present) without vsync. Needs a display: run under xvfb-run.
void BM_WindowedFrameNoVsync(benchmark::State& state) {
  Debug::SetStderrEnabled(false);
  EngineLoop engine;
  SdlWindowBackend::Options options;
  options.width = 540;
  options.height = 1170;
  options.vsync = false;
  SdlWindowBackend window(options);
  if (!window.ok()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  TtfText text;
  RenderPipeline pipeline(window);
  text.Install(pipeline.sceneRenderer());
  pipeline.Attach(engine);
  BuildScene();
  engine.Step(1.0 / 60);
  for (auto _ : state) {
    window.PumpEvents(engine);
    engine.Step(1.0 / 60);
  }
  state.counters["geometryCalls"] = window.geometryCalls();
  engine.render = nullptr;
}
BENCHMARK(BM_WindowedFrameNoVsync)->Unit(benchmark::kMillisecond);

}  // namespace
