// The fight as the headless runner plays it: the game started by its
// launcher on a fresh data folder, PLAY tapped, strokes fed through the
// pointer queue by StrokeDriver.
//
// BM_FightFrame: one frame of a drawing phase with 3 enemies on the stage,
// 10 dots laid out and a 400-dab stroke on the panel, drawn through the null
// back end (the engine's whole side of a frame: step, scene walk, batching).
// BM_WholeStageHeadless: a whole stage from the tap on PLAY to the win or
// the loss, no pictures, at the runner's fixed step; its rate against real
// time is the counter `xRealTime`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Audio/AudioSystem.h"
#include "Core/GameObject.h"
#include "Core/Prefab.h"
#include "Fight/GameLoop.h"
#include "Fight/Map.h"
#include "Frame/CommandLine.h"
#include "Frame/Game.h"
#include "Frame/GameLauncher.h"
#include "MiniGame/MiniGamePanel.h"
#include "MiniGame/UILineRendererPaint.h"
#include "Render/NullRenderBackend.h"
#include "Render/RenderPipeline.h"
#include "Resources/Resources.h"
#include "Sdl/SdlHeadlessRenderer.h"
#include "Sdl/TtfText.h"
#include "StrokeDriver.h"

namespace {

namespace fs = std::filesystem;
using States = InkDojo::GameStateMachine::States;

// One run of the game as `inkdojo --headless` makes it, on a data folder of
// its own that starts empty (stage 1, nothing bought).
struct HeadlessGame {
  explicit HeadlessGame(const std::string& name) : dataDir((fs::temp_directory_path() / name).string()) {
    fs::remove_all(dataDir);
    Engine::Debug::SetStderrEnabled(false);
    Engine::Resources::SetRoot(std::string(INKDOJO_SOURCE_DIR) + "/Src/Resources");
    InkDojo::GameLauncher::Options options;
    options.dataDir = dataDir;
    options.seed = 1;
    launcher = std::make_unique<InkDojo::GameLauncher>(options);
    audio = std::make_unique<Engine::AudioSystem>(Engine::AudioSystem::CreateDefaultBackend(true));
    engine = std::make_unique<Engine::EngineLoop>();
    renderer = std::make_unique<Engine::SdlHeadlessRenderer>(InkDojo::CommandLine::HEADLESS_WIDTH,
                                                             InkDojo::CommandLine::HEADLESS_HEIGHT);
    renderer->Attach(*engine);
    ok = launcher->Start(*engine);
    Step();
  }
  ~HeadlessGame() {
    if (engine->render) renderer->Detach(*engine);
    launcher->Finish(*engine);
    engine.reset();
    audio.reset();
    launcher.reset();
    fs::remove_all(dataDir);
    Engine::Debug::SetStderrEnabled(true);
  }

  void Step() {
    driver.BeforeFrame(engine->input());
    engine->StepMicros(STEP_US);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  bool Tap(const std::string& path) {
    auto p = InkDojo::GameLauncher::ResolveScreenPoint(path);
    if (!p) return false;
    engine->input().QueueDown(*p);
    engine->input().QueueUp(*p);
    return true;
  }
  static bool InState(States s) {
    InkDojo::Game* game = InkDojo::Game::Instance();
    return game && game->StateMachine() && game->StateMachine()->IsCurrentState(s);
  }

  static inline const int64_t STEP_US = InkDojo::CommandLine().stepUs;
  std::string dataDir;
  std::unique_ptr<InkDojo::GameLauncher> launcher;
  std::unique_ptr<Engine::AudioSystem> audio;
  std::unique_ptr<Engine::EngineLoop> engine;
  std::unique_ptr<Engine::SdlHeadlessRenderer> renderer;
  StrokeDriver driver;
  bool ok = false;
};

// Ten dots of the game's own templates, spread over the panel: seven attack
// dots (one needing two touches), two obstacles and a plain dot.
std::shared_ptr<Engine::Prefab> TenDots() {
  using Engine::Json;
  Json children = Json::array();
  auto dot = [&](const char* kind, float x, float y) {
    children.push_back({{"prefab", std::string("Prefabs/Dots/") + kind},
                        {"name", kind + std::to_string(children.size())},
                        {"rectTransform", {{"anchoredPosition", {x, y}}}}});
  };
  dot("AttackDot", -360, 500);
  dot("AttackDot", 0, 500);
  dot("AttackDot", 360, 500);
  dot("AttackDotMulti", -360, 0);
  dot("ObstacleDot", 0, 0);
  dot("AttackDot", 360, 0);
  dot("AttackDot", -360, -500);
  dot("PlainDot", 0, -250);
  dot("ObstacleDot", 0, -500);
  dot("AttackDot", 360, -500);
  Json root = {{"name", "BenchTen"},
               {"rectTransform", {{"sizeDelta", {0, 0}}}},
               {"components", Json::array({{{"type", "MiniGameMap"}}})},
               {"children", children}};
  return std::make_shared<Engine::Prefab>(root, "BenchTen.prefab.json");
}

void BM_FightFrame(benchmark::State& state) {
  HeadlessGame run("inkdojo-bench-fight");
  InkDojo::Game* game = InkDojo::Game::Instance();
  if (!run.ok || !game || !game->map || !game->miniGamePanel() ||
      !Engine::Resources::Exists<Engine::Prefab>("Prefabs/Dots/AttackDot")) {
    state.SkipWithError("no game scene, stage, panel or dot templates");
    return;
  }
  // The first wave of this stage: three enemies, the ten dots.
  InkDojo::MapLevel wave;
  wave.targetPresetPrefabs = {TenDots()};
  wave.enemyCount = {3, 3};
  for (const char* kind : {"Bandit", "Ninja", "Ronin"})
    if (auto enemy = Engine::Resources::TryLoad<Engine::Prefab>(std::string("Prefabs/Enemies/") + kind))
      wave.enemyPrefabs.push_back(enemy);
  game->map->mapLevels.assign(1, wave);
  run.Tap("Canvas/MenuHome/bPlay");
  // Until the panel is open and slid in; the driver waits for it too, but
  // must not draw here: the stroke below is painted by hand.
  for (int i = 0; i < 600 && game->gameLoop && game->gameLoop->currentState() != InkDojo::GameLoopStates::MiniGame; ++i)
    run.engine->StepMicros(HeadlessGame::STEP_US);
  run.engine->StepMicros(HeadlessGame::STEP_US * 60);
  InkDojo::MiniGamePanel* panel = game->miniGamePanel();
  auto* painter = panel->transform()->Find("Brush")->gameObject()->GetComponent<InkDojo::UILineRendererPaint>();
  // Rows back and forth over the panel, a sample every 10 px, until the
  // trail holds 400 dabs (the painter fills between samples itself).
  constexpr size_t DABS = 400;
  constexpr int ROW = 40;
  panel->ShowLineStartingFrom({100, 300});
  for (int i = 1; painter && painter->brushInstances().size() < DABS && i < 4000; ++i) {
    const int r = i / ROW, c = i % ROW;
    panel->AddPointToLine({100 + static_cast<float>(r % 2 == 0 ? c : ROW - 1 - c) * 13, 300 + r * 10.f});
  }
  const size_t enemies = game->map->currentEnemies.size();
  const size_t dabs = painter ? painter->brushInstances().size() : 0;

  Engine::NullRenderBackend backend;
  Engine::TtfText text;
  run.renderer->Detach(*run.engine);
  {
    Engine::RenderPipeline pipeline(backend);
    text.Install(pipeline.sceneRenderer());
    pipeline.Attach(*run.engine);
    run.engine->StepMicros(HeadlessGame::STEP_US);  // the first drawing rasterises what it shows
    for (auto _ : state) run.engine->StepMicros(HeadlessGame::STEP_US);
    const auto& batches = pipeline.drawList().batches();
    int runs = 0;
    std::set<const Engine::Texture2D*> textures;
    for (size_t i = 0; i < batches.size(); ++i) {
      if (i == 0 || batches[i].texture != batches[i - 1].texture) ++runs;
      textures.insert(batches[i].texture);
    }
    state.counters["drawCalls"] = static_cast<double>(batches.size());
    state.counters["textureRuns"] = runs;
    state.counters["textures"] = static_cast<double>(textures.size());
    state.counters["quads"] = pipeline.drawList().quadCount();
    run.engine->render = nullptr;
  }
  state.counters["enemies"] = static_cast<double>(enemies);
  state.counters["dots"] = static_cast<double>(panel->targets.size());
  state.counters["dabs"] = static_cast<double>(dabs);
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void BM_WholeStageHeadless(benchmark::State& state) {
  HeadlessGame run("inkdojo-bench-stage");
  if (!run.ok || !InkDojo::Game::Instance()) {
    state.SkipWithError("the game did not start");
    return;
  }
  int64_t frames = 0, stages = 0, wins = 0, strokes = 0;
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    const int strokesBefore = run.driver.strokes();
    const double cpuStart = ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    run.Tap("Canvas/MenuHome/bPlay");
    int64_t n = 0;
    // A stage that neither wins nor loses within ten minutes is not played out.
    do {
      run.Step();
      ++n;
    } while (!HeadlessGame::InState(States::Win) && !HeadlessGame::InState(States::Lose) && n < 36000);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += ThreadCpuSeconds() - cpuStart;
    state.PauseTiming();
    frames += n;
    ++stages;
    wins += HeadlessGame::InState(States::Win);
    strokes += run.driver.strokes() - strokesBefore;
    // Back home for the next stage, as the menus' buttons do.
    InkDojo::Game::Instance()->StateMachine()->SetState(States::Home);
    run.Steps(90);
    state.ResumeTiming();
  }
  const double gameSeconds = static_cast<double>(frames) * HeadlessGame::STEP_US / 1e6;
  state.counters["gameSecondsPerStage"] = gameSeconds / static_cast<double>(stages);
  state.counters["strokesPerStage"] = static_cast<double>(strokes) / static_cast<double>(stages);
  state.counters["wins"] = static_cast<double>(wins);
  state.counters["stages"] = static_cast<double>(stages);
  state.counters["usPerFrame"] = wall * 1e6 / static_cast<double>(frames);
  state.counters["xRealTime"] = gameSeconds / wall;
  // The same on this thread's processor time: what the figure would be on an
  // idle machine, where the wall-clock one follows the load.
  state.counters["xRealTimeCpu"] = gameSeconds / cpu;
}
BENCHMARK(BM_WholeStageHeadless)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
