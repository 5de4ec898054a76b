// The game scene as the program runs it: one headless frame at the home
// screen, and one stage replacement (Home entered again: the old stage
// destroyed, the next template cloned).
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
#include "Render/Screen.h"
#include "Resources/Resources.h"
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
