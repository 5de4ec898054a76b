#include "Frame/GameLauncher.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "App/Application.h"
#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "App/PrivateFile.h"
#include "App/Trace.h"
#include "Core/GameObject.h"
#include "Core/JsonText.h"
#include "Core/Scene.h"
#include "Core/StateDump.h"
#include "CorvaneComponents.h"
#include "Demo/DemoScene.h"
#include "Frame/GameComponents.h"
#include "Resources/Resources.h"
#include "Services/DesktopKeyboard.h"
#include "Store/Prefs.h"
#include "UI/RectTransformUtility.h"

namespace InkDojo {

namespace {

bool WriteText(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return true;
  }
  std::ofstream out(path, std::ios::trunc);
  out << text;
  if (!out) {
    Engine::Debug::LogError(fmt::format("Could not write {}", path));
    return false;
  }
  return true;
}

}  // namespace

GameLauncher::GameLauncher(Options options) : _options(std::move(options)) {}

GameLauncher::~GameLauncher() = default;

std::optional<Engine::Vector2> GameLauncher::ResolveScreenPoint(const std::string& path) {
  return Engine::RectTransformUtility::ScreenCenterOf(path);
}

std::string GameLauncher::PrefsJson() {
  nlohmann::ordered_json all = nlohmann::ordered_json::object();
  for (const Engine::PrefsEntry& e : Engine::Prefs::All()) {
    switch (e.type) {
      case Engine::PrefsEntry::Type::Int: all[e.key] = e.intValue; break;
      case Engine::PrefsEntry::Type::Float: all[e.key] = e.floatValue; break;
      case Engine::PrefsEntry::Type::String: all[e.key] = e.stringValue; break;
    }
  }
  return Engine::JsonText::Dump(all, 2) + "\n";
}

std::string GameLauncher::SceneDump() {
  Engine::EngineLoop* engine = Engine::EngineLoop::Current();
  if (!engine) return {};
  std::string out;
  if (Engine::Scene* active = engine->scenes().activeScene()) out += Engine::StateDump::Dump(*active);
  if (Engine::Scene* kept = engine->scenes().persistentScene()) out += Engine::StateDump::Dump(*kept);
  return out;
}

bool GameLauncher::ClaimDataFolder() {
  if (_claimed) return true;
  if (!_options.scene.empty() && _options.dataDir.empty()) {
    _claimed = true;
    return true;
  }
  const std::string dataDir = _options.dataDir.empty() ? Engine::Application::DefaultDataPath() : _options.dataDir;
  std::string why;
  if (!Engine::PrivateFile::CreateDirectories(dataDir, &why)) {
    Engine::Debug::LogError(fmt::format("Could not make the data folder {}: {}", dataDir, why));
    return false;
  }
  // Before anything is written there: a second copy leaves the folder, its
  // log and its store exactly as the running one has them.
  std::string error;
  switch (_lock.Acquire(dataDir, error)) {
    case Engine::DataFolderLock::Result::Held: break;
    case Engine::DataFolderLock::Result::Busy: Engine::Debug::LogError(error); return false;
    // Where no lock can be had the game still runs, as it did before there
    // was one; the store reports for itself if it cannot write either.
    case Engine::DataFolderLock::Result::Unavailable:
      Engine::Debug::LogWarning(error + "; running without the lock");
      break;
  }
  Engine::Application::SetDataPath(dataDir);
  _dataFolder = dataDir;
  Engine::Debug::SetLogFile((std::filesystem::path(dataDir) / "inkdojo.log").string());
  _claimed = true;
  return true;
}

bool GameLauncher::Start(Engine::EngineLoop& engine) {
  if (!ClaimDataFolder()) return false;
  _started = true;
  const bool game = _options.scene.empty();
  const bool folder = _options.scene.empty() || !_options.dataDir.empty();
  if (_options.developer) Engine::Application::SetInstallMode(Engine::InstallMode::Developer);
  // The trace opens first, so it holds every line of start-up.
  if (!_options.tracePath.empty() && !Engine::Trace::Open(_options.tracePath)) ++_failures;
  if (folder) Engine::Prefs::Open(Engine::Application::dataPath());
  if (_options.seed) engine.random().InitState(*_options.seed);
  if (!_options.resources.empty()) Engine::Resources::SetRoot(_options.resources);

  if (!_options.inputScript.empty()) {
    _script = Engine::InputScript::Load(_options.inputScript);
    _script.SetResolver(&GameLauncher::ResolveScreenPoint);
  }
  // The autoplay is a finger too: it queues into the same pointer, after the
  // script's events of the frame.
  if (_options.autoplaySkill && game) {
    Autoplay::Options autoplay;
    autoplay.skill = *_options.autoplaySkill;
    autoplay.seed = _options.seed.value_or(AUTOPLAY_DEFAULT_SEED);
    autoplay.stages = _options.autoplayStages;
    _autoplay = std::make_unique<Autoplay>(autoplay);
  }
  if (!_options.inputScript.empty() || _autoplay) {
    engine.beforeInput = [this, &engine](int64_t frame, int64_t realTimeUs) {
      if (!_options.inputScript.empty()) _script.Feed(engine.input(), frame, realTimeUs);
      if (_autoplay) _autoplay->BeforeInput(engine);
    };
  }
  // A player at the window (or a script standing in for one) types through
  // the keyboard's overlay, as on a phone.
  if (auto* desktop = dynamic_cast<Engine::DesktopKeyboard*>(&Engine::Keyboard::Current())) desktop->overlay = true;
  if (!_options.dumpScenes.empty()) engine.afterFrame.push_back([this, &engine] { DumpScenesAfterFrame(engine); });

  RegisterGameComponents();
  DemoScene::RegisterComponents();
  // The services' registration also installs the hub's start-up, which a
  // scene shown on its own goes without.
  if (game) Trelvo::Corvane::RegisterCorvaneComponents();
  const std::string scene = game ? std::string(GAME_SCENE) : _options.scene;
  if (!engine.scenes().LoadScene(scene)) {
    Engine::Debug::LogError(
        fmt::format("The scene '{}' could not be loaded from {}", scene, Engine::Resources::Root()));
    return false;
  }
  return true;
}

void GameLauncher::DumpScenesAfterFrame(Engine::EngineLoop& engine) {
  auto it = _options.dumpScenes.find(engine.clock.frameCount);
  if (it == _options.dumpScenes.end()) return;
  if (!WriteText(it->second, SceneDump())) ++_failures;
}

int GameLauncher::Finish(Engine::EngineLoop& engine) {
  if (!_started) return 1;
  _started = false;
  engine.Quit();
  engine.beforeInput = nullptr;
  engine.afterFrame.clear();
  if (_options.dumpPrefs && !WriteText(*_options.dumpPrefs, PrefsJson())) ++_failures;
  Engine::Prefs::Close();
  Engine::Trace::Close();
  return _failures == 0 ? 0 : 1;
}

}  // namespace InkDojo
