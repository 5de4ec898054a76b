#include "Frame/GameLauncher.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "App/Application.h"
#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "App/Trace.h"
#include "Core/GameObject.h"
#include "Core/JsonText.h"
#include "Core/Scene.h"
#include "Core/StateDump.h"
#include "CorvaneComponents.h"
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

bool GameLauncher::ParseFrameFile(const std::string& option, const std::string& spec, int64_t& frame,
                                  std::string& file) {
  auto colon = spec.find(':');
  char* end = nullptr;
  long long n = colon == std::string::npos ? 0 : std::strtoll(spec.c_str(), &end, 10);
  if (colon == std::string::npos || end != spec.c_str() + colon || n < 1 || colon + 1 == spec.size()) {
    std::fprintf(stderr, "%s wants FRAME:FILE with FRAME >= 1, got '%s'\n", option.c_str(), spec.c_str());
    return false;
  }
  frame = n;
  file = spec.substr(colon + 1);
  return true;
}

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

bool GameLauncher::Start(Engine::EngineLoop& engine) {
  _started = true;
  if (_options.developer) Engine::Application::SetInstallMode(Engine::InstallMode::Developer);
  const std::string dataDir = _options.dataDir.empty() ? Engine::Application::DefaultDataPath() : _options.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  Engine::Application::SetDataPath(dataDir);
  Engine::Debug::SetLogFile((std::filesystem::path(dataDir) / "inkdojo.log").string());
  // The trace opens first, so it holds every line of start-up.
  if (!_options.tracePath.empty() && !Engine::Trace::Open(_options.tracePath)) ++_failures;
  Engine::Prefs::Open(dataDir);
  if (_options.seed) engine.random().InitState(*_options.seed);
  if (!_options.resources.empty()) Engine::Resources::SetRoot(_options.resources);

  if (!_options.inputScript.empty()) {
    _script = Engine::InputScript::Load(_options.inputScript);
    _script.SetResolver(&GameLauncher::ResolveScreenPoint);
    engine.beforeInput = [this, &engine](int64_t frame, int64_t realTimeUs) {
      _script.Feed(engine.input(), frame, realTimeUs);
    };
  }
  // A player at the window (or a script standing in for one) types through
  // the keyboard's overlay, as on a phone.
  if (auto* desktop = dynamic_cast<Engine::DesktopKeyboard*>(&Engine::Keyboard::Current())) desktop->overlay = true;
  if (!_options.dumpScenes.empty()) engine.afterFrame.push_back([this, &engine] { DumpScenesAfterFrame(engine); });

  RegisterGameComponents();
  Trelvo::Corvane::RegisterCorvaneComponents();
  if (!engine.scenes().LoadScene(GAME_SCENE)) {
    Engine::Debug::LogError(
        fmt::format("The game scene '{}' could not be loaded from {}", GAME_SCENE, Engine::Resources::Root()));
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
