#include "FuzzWorld.h"

#include <unistd.h>

#include <filesystem>

#include "App/Application.h"
#include "App/Debug.h"
#include "Core/ComponentRegistry.h"
#include "CorvaneComponents.h"
#include "Demo/DemoScene.h"
#include "Frame/GameComponents.h"
#include "OfflineRequestManager.h"
#include "Resources/Resources.h"

namespace InkDojo::Fuzzing {

namespace {

std::string& Root() {
  static std::string root = std::string(INKDOJO_SOURCE_DIR) + "/Src/Resources";
  return root;
}

std::string& Scratch() {
  static std::string dir = [] {
    // In memory where there is such a folder: the services sync what they
    // write, and a disk would make that most of the time an input takes.
    std::error_code ec;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto path = base / ("inkdojo-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return dir;
}

}  // namespace

void FuzzWorld::Init() {
  static bool done = false;
  if (done) return;
  done = true;
  // Thousands of content errors a second would only slow the search down.
  Engine::Debug::SetStderrEnabled(false);
  Engine::Application::SetHeadless(true);
  Engine::Application::SetDataPath(Scratch());
  // A fuzzed button may ask for a page: nothing is started.
  Engine::Application::SetUrlOpener([](const std::string&) { return false; });
  Engine::Resources::SetRoot(Root());
  RegisterGameComponents();
  DemoScene::RegisterComponents();
  Trelvo::Corvane::RegisterCorvaneComponents();
  Engine::ComponentRegistry::Register<OfflineRequestManager>("RequestManager");
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(Scratch(), ec);
  });
}

const std::string& FuzzWorld::ResourceRoot() { return Root(); }

const std::string& FuzzWorld::ScratchDir() { return Scratch(); }

std::unique_ptr<Engine::EngineLoop> FuzzWorld::NewEngine() {
  Init();
  Engine::Debug::ClearCaptured();
  return std::make_unique<Engine::EngineLoop>();
}

void FuzzWorld::Frames(Engine::EngineLoop& engine, int frames) {
  for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Step(0.05);
}

}  // namespace InkDojo::Fuzzing
