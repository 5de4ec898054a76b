// The painted stroke, engine side: laying down a 400-dab trail (the stroke's
// sample points turned into dab objects, the old trail cleared), and one
// frame with that trail on the canvas (walk, batch into the draw list, null
// back end). All dabs share one texture, so the trail is one draw call.
#include <benchmark/benchmark.h>

#include <memory>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Core/Lifecycle.h"
#include "MiniGame/UILineRendererPaint.h"
#include "Render/NullRenderBackend.h"
#include "Render/RenderPipeline.h"
#include "Render/Screen.h"
#include "Render/Texture2D.h"
#include "UI/Canvas.h"
#include "UI/RectTransform.h"

namespace {

using namespace Engine;

constexpr int DABS = 400;

struct StrokeScene {
  StrokeScene() {
    Debug::SetStderrEnabled(false);
    Screen::SetResolution(1080, 2340);
    engine = std::make_unique<EngineLoop>();
    Lifecycle::CreationScope scope;
    auto* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    auto* brush = GameObject::CreateWith<RectTransform>("Brush", canvas->transform());
    auto* rect = static_cast<RectTransform*>(brush->transform());
    rect->SetSizeDelta({0, 0});
    painter = brush->AddComponent<InkDojo::UILineRendererPaint>();
    painter->brushContainer = rect;
    painter->brushTexture = std::make_shared<Texture2D>(64, 64);
  }
  ~StrokeScene() {
    engine.reset();
    Debug::SetStderrEnabled(true);
  }

  // Rows back and forth across the panel, one sample every 10 px (one dab
  // each, the step bound), around the canvas's centre.
  void Paint() {
    painter->ClearBrushInstances();
    constexpr int ROW = 90;
    for (int i = 0; i < DABS; ++i) {
      const int r = i / ROW, c = i % ROW;
      const float x = static_cast<float>(r % 2 == 0 ? c : ROW - 1 - c) * 10 - 445;
      painter->AddBrushPoint({540 + x, 1000 + static_cast<float>(r) * 10});
    }
  }

  std::unique_ptr<EngineLoop> engine;
  InkDojo::UILineRendererPaint* painter = nullptr;
};

void BM_PaintA400DabStroke(benchmark::State& state) {
  StrokeScene scene;
  for (auto _ : state) {
    scene.Paint();
    scene.engine->Step(1.0 / 60);  // the previous trail is destroyed here
  }
  state.counters["dabs"] = static_cast<double>(scene.painter->brushInstances().size());
}
BENCHMARK(BM_PaintA400DabStroke)->Unit(benchmark::kMicrosecond);

void BM_FrameWithA400DabStroke(benchmark::State& state) {
  StrokeScene scene;
  NullRenderBackend backend;
  RenderPipeline pipeline(backend);
  scene.Paint();
  scene.engine->Step(1.0 / 60);
  for (auto _ : state) {
    scene.engine->Step(1.0 / 60);
    pipeline.RenderFrame();
    benchmark::DoNotOptimize(pipeline.drawList().vertices().data());
  }
  state.counters["drawCalls"] = backend.lastDrawCalls;
  state.counters["quads"] = backend.lastQuads;
}
BENCHMARK(BM_FrameWithA400DabStroke)->Unit(benchmark::kMicrosecond);

}  // namespace
