/*
 * Times three UI workloads on the same demo scene: a whole engine step with a moving finger, a
 * single raycast, and the layout of one label. Each benchmark creates an EngineLoop and then a
 * DemoUI, so the scene is built while a loop exists. Setup and warm-up stay outside the state loop
 * and are not measured. DoNotOptimize keeps the results in use, so the compiler can't drop the
 * calls.
 */
#include <benchmark/benchmark.h>

#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Render/Screen.h"
#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/CanvasScaler.h"
#include "UI/EventSystem.h"
#include "UI/FixedFontMetrics.h"
#include "UI/Image.h"
#include "UI/RawImage.h"
#include "UI/RectTransform.h"
#include "UI/Text.h"

using namespace Engine;

namespace {

RectTransform* Box(const char* name, Transform* parent, float x, float y, float w, float h) {
  auto* rt = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
  // With both anchors on one point the size delta is the full size, and the centred pivot makes x,
  // y the box's centre.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({w, h});
  rt->SetAnchoredPosition({x, y});
  return rt;
}

// The demo's UI: 500 rotated dabs, 50 rich-text labels and 10 buttons on one
// scaled overlay canvas.
struct DemoUI {
  DemoUI() {
    Screen::SetResolution(1080, 2340);
    auto* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    canvasObject->AddComponent<EventSystem>();
    canvas = canvasObject->GetComponent<Canvas>();
    Transform* root = canvasObject->transform();
    auto* container = Box("brushContainer", root, 100, 100, 0, 0);
    for (int i = 0; i < 500; ++i) {
      // Each dab moves 2 right and 1 up and turns 7 degrees more, so the last is at (998, 499) and
      // the 40-unit squares overlap heavily.
      auto* dab = Box("BrushDot", container, static_cast<float>(i * 2), static_cast<float>(i), 40, 40);
      dab->SetLocalEulerAngles({0, 0, static_cast<float>(i * 7)});
      dab->gameObject()->AddComponent<RawImage>()->raycastTarget = false;
    }
    for (int i = 0; i < 50; ++i) {
      auto* label =
          Box("tLabel", root, 600, 100 + static_cast<float>(i) * 50, 400, 48)->gameObject()->AddComponent<Text>();
      label->fontSize = 30;
      label->text = "<color=#FFFF00>" + std::to_string(i * 1000) + "</color> GOLD EARNED!\nSTAGE " + std::to_string(i);
      labels.push_back(label);
    }
    for (int i = 0; i < 10; ++i) {
      auto* b = Box("bButton", root, 200, 1500 + static_cast<float>(i) * 100, 300, 80);
      b->gameObject()->AddComponent<Image>();
      // The listener captures this, so the DemoUI must stay where it was built while its buttons
      // can fire.
      b->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    }
  }
  Canvas* canvas = nullptr;
  std::vector<Text*> labels;
  int clicks = 0;
};

// The UI's share of a frame with the finger held and moving: canvas refresh,
// one raycast over every graphic, drag routing, and the labels' (cached)
// layouts as the draw pass asks for them.
void BM_UIFrame(benchmark::State& state) {
  EngineLoop engine;
  DemoUI ui;
  // The finger goes down once before timing, so each measured step handles a move of a held
  // finger.
  engine.input().QueueDown({540, 1200});
  engine.Step(0.016);
  float x = 540;
  for (auto _ : state) {
    // Steps of 3 until x passes 900, then back to 100: the first sweep ends at 903, later ones at
    // 901.
    x = x > 900 ? 100 : x + 3;
    engine.input().QueueMove({x, 1200});
    engine.Step(0.016);
    for (Text* t : ui.labels) benchmark::DoNotOptimize(&t->Layout(FixedFontMetrics::Instance()));
  }
}
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMicrosecond);

void BM_RaycastTopmost(benchmark::State& state) {
  EngineLoop engine;
  DemoUI ui;
  // One frame runs first, so the loop does not time the new objects' first-frame work.
  engine.Step(0.016);
  for (auto _ : state) benchmark::DoNotOptimize(EventSystem::RaycastTopmost({350, 1800}));
}
BENCHMARK(BM_RaycastTopmost)->Unit(benchmark::kMicrosecond);

// A label laid out from scratch: parse, wrap, place (its text changes every frame).
void BM_TextRelayout(benchmark::State& state) {
  EngineLoop engine;
  DemoUI ui;
  Text* label = ui.labels[0];
  int n = 0;
  for (auto _ : state) {
    // The growing number makes each text differ from the last, so a cached layout can't serve.
    // Building the string is part of the measured time.
    label->text = "<color=#FFFF00>" + std::to_string(++n) + "</color> GOLD EARNED!\nSTAGE 3 <b>UNLOCKED!</b>";
    benchmark::DoNotOptimize(&label->Layout(FixedFontMetrics::Instance()));
  }
}
BENCHMARK(BM_TextRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace
