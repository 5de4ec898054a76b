#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/Application.h"
#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "CorvaneComponents.h"
#include "Data/ADataManager.h"
#include "Requests/RequestManager.h"
#include "Resources/Resources.h"
#include "Services/AdvertisingId.h"
#include "Services/DesktopAttributionSdk.h"
#include "Store/Prefs.h"
#include "Support/LocalHttpServer.h"
#include "TrelvoBootstrapper.h"
#include "TrelvoConfig.h"
#include "TrelvoManager.h"

namespace CorvaneTesting {

// One installation per test: a fresh data folder with its store, the
// shipped configuration asset (loaded once and shared, as the hub's template
// finds it) pointed at a closed loopback port, and runs of the program
// simulated by building the engine again on the same store.
class CorvaneTest : public ::testing::Test {
 protected:
  static constexpr double STEP = 0.01;

  void SetUp() override {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "corvane-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    dataDir = mkdtemp(buf.data());
    Engine::Application::SetDataPath(dataDir);
    Engine::Application::SetInstallMode(Engine::InstallMode::Developer);
    Engine::Application::OverrideDebugBuild(std::nullopt);
    Engine::AdvertisingId::SetStandInAnswer("");
    // The first run's language must not follow the locale of the machine
    // the tests run on.
    Engine::Application::SetSystemLanguageOverride("en_US");
    Trelvo::Corvane::RequestManager::DEV_MODE = false;
    Engine::Prefs::Open(dataDir);
    Trelvo::Corvane::ADataManager::DeleteAll(true);
    Engine::Debug::ClearCaptured();
    Trelvo::Corvane::RegisterCorvaneComponents();
    Engine::Resources::SetRoot(std::string(INKDOJO_SOURCE_DIR) + "/Src/Resources");
    Engine::Resources::ClearCache();
    config = Engine::Resources::Load<Trelvo::Corvane::TrelvoConfig>("TrelvoConfigData");
    ASSERT_TRUE(config);
    // Nothing leaves the machine: the games API is a closed local port.
    int closed = EngineTesting::LocalHttpServer::ClosedPort();
    config->URL_PROD = "http://127.0.0.1:" + std::to_string(closed) + "/v";
    config->URL_DEV = "http://127.0.0.1:" + std::to_string(closed) + "/dev/v";
    config->requestConnectTimeout = 1.0f;
    config->requestTimeout = 2.0f;
    config->requestFlushOnExit = 0.5f;
  }

  void TearDown() override {
    engine.reset();
    config.reset();
    Engine::Resources::ClearCache();
    Engine::Prefs::Close();
    Engine::Application::SetInstallMode(Engine::InstallMode::Developer);
    Engine::Application::OverrideDebugBuild(std::nullopt);
    Engine::Application::SetSystemLanguageOverride("");
    Trelvo::Corvane::RequestManager::DEV_MODE = false;
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // Start-up of one run: a new engine, then the bootstrap step. The hub's
  // start hook runs in the first frame.
  void StartRun() {
    engine = std::make_unique<Engine::EngineLoop>();
    Trelvo::Corvane::TrelvoBootstrapper::ExecuteTrelvoManager();
    hub = Trelvo::Corvane::TrelvoManager::instance();
  }
  void EndRun() {
    engine.reset();
    hub = nullptr;
    Engine::Prefs::Close();
    Engine::Prefs::Open(dataDir);
  }
  void Restart() {
    EndRun();
    StartRun();
  }

  void Frames(int n, double dt = STEP) {
    for (int i = 0; i < n; ++i) engine->Step(dt);
  }
  // Frames of `dt` until `done` holds, with a little real time between them
  // for the transfers; false after `maxSeconds` of real time.
  bool FramesUntil(const std::function<bool()>& done, double maxSeconds = 5.0, double dt = STEP) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine->Step(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Event names the attribution SDK stand-in recorded, in order.
  std::vector<std::string> RecordedAttributionEvents() const {
    std::vector<std::string> names;
    std::ifstream in(std::filesystem::path(dataDir) / Engine::DesktopAttributionSdk::FILE_NAME);
    std::string line;
    while (std::getline(in, line)) names.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    return names;
  }

  std::string dataDir;
  std::shared_ptr<Trelvo::Corvane::TrelvoConfig> config;
  std::unique_ptr<Engine::EngineLoop> engine;
  Trelvo::Corvane::TrelvoManager* hub = nullptr;
};

}  // namespace CorvaneTesting
