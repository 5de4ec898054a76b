// The game scene as the program runs it: one headless frame at the home
// screen, the same frame drawn (the null back end: the engine's side of
// drawing only; the software renderer: what a headless screenshot costs),
// and one stage replacement (Home entered again: the old stage destroyed,
// the next template cloned).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "App/Application.h"
#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "CorvaneComponents.h"
#include "Frame/Game.h"
#include "Frame/GameComponents.h"
#include "Render/NullRenderBackend.h"
#include "Render/RenderPipeline.h"
#include "Render/Screen.h"
#include "Resources/Resources.h"
#include "Sdl/SdlOffscreenBackend.h"
#include "Sdl/TtfText.h"
#include "Store/Prefs.h"
#include "TrelvoBootstrapper.h"

namespace {

struct GameRun {
  GameRun() {
    namespace fs = std::filesystem;
    dataDir = (fs::temp_directory_path() / "inkdojo-bench").string();
    fs::create_directories(dataDir);
    Engine::Application::SetDataPath(dataDir);
    Engine::Debug::SetStderrEnabled(false);
    Engine::Resources::SetRoot(std::string(INKDOJO_SOURCE_DIR) + "/Src/Resources");
    engine = std::make_unique<Engine::EngineLoop>();
    Engine::Screen::SetResolution(1080, 2340);
    InkDojo::RegisterGameComponents();
    Trelvo::Corvane::RegisterCorvaneComponents();
    engine->scenes().LoadScene("Game");
    engine->Step(1.0 / 60);
  }
  ~GameRun() {
    engine.reset();
    Engine::Debug::SetStderrEnabled(true);
  }
  std::string dataDir;
  std::unique_ptr<Engine::EngineLoop> engine;
};

void BM_GameFrameAtHome(benchmark::State& state) {
  GameRun run;
  for (auto _ : state) run.engine->Step(1.0 / 60);
}
BENCHMARK(BM_GameFrameAtHome);

// A step and its render at home, through `backend`, with the game's fonts.
void StepAndRender(benchmark::State& state, Engine::RenderBackend& backend) {
  GameRun run;
  Engine::TtfText text;
  Engine::RenderPipeline pipeline(backend);
  text.Install(pipeline.sceneRenderer());
  pipeline.Attach(*run.engine);
  run.engine->Step(1.0 / 60);  // the first drawing rasterises the art and the labels
  for (auto _ : state) run.engine->Step(1.0 / 60);
  state.counters["drawCalls"] = pipeline.drawList().drawCalls();
  run.engine->render = nullptr;
}

void BM_GameFrameAtHomeNullRender(benchmark::State& state) {
  Engine::NullRenderBackend backend;
  StepAndRender(state, backend);
}
BENCHMARK(BM_GameFrameAtHomeNullRender)->Unit(benchmark::kMicrosecond);

// At the headless runner's picture size.
void BM_GameFrameAtHomeSoftware(benchmark::State& state) {
  Engine::SdlOffscreenBackend backend(720, 1280);
  if (!backend.ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  StepAndRender(state, backend);
}
BENCHMARK(BM_GameFrameAtHomeSoftware)->Unit(benchmark::kMillisecond);

void BM_GameStageReset(benchmark::State& state) {
  GameRun run;
  InkDojo::Game* game = InkDojo::Game::Instance();
  for (auto _ : state) {
    game->StateMachine()->SetState(InkDojo::GameStateMachine::States::Home, true);
    run.engine->Step(1.0 / 60);
  }
}
BENCHMARK(BM_GameStageReset);

}  // namespace
