/*
 * Measures what the service layer adds to an engine frame, and what single calls on its data
 * manager cost. Services builds the layer on a scratch folder; the benchmarks that need it
 * construct one and time only their loop, while BM_EmptyFrame runs without it as the baseline.
 * Requests either hang on a real local connection or go to a recording transport, so the two frame
 * figures separate the layer's own work from that of the sockets.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "App/Application.h"
#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "CorvaneComponents.h"
#include "Data/TrelvoDataManager.h"
#include "Net/RecordingHttpClient.h"
#include "Requests/RequestManager.h"
#include "Resources/Resources.h"
#include "Store/Prefs.h"
#include "Support/LocalHttpServer.h"
#include "TrelvoBootstrapper.h"
#include "TrelvoConfig.h"
#include "TrelvoManager.h"

using namespace Trelvo::Corvane;

namespace {

// A started service layer on a scratch data folder, its games API a local
// server that never answers.
struct Services {
  // Folder, data path and store come first, then the config edits, and only then the manager that
  // starts the layer. Keep one Services alive at a time: the folder name is fixed, and remove_all
  // would delete it under another instance.
  explicit Services(bool recordingTransport = false) {
    dir = (std::filesystem::temp_directory_path() / "corvane-bench").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Engine::Application::SetDataPath(dir);
    Engine::Prefs::Open(dir);
    Engine::Debug::SetStderrEnabled(false);
    RegisterCorvaneComponents();
    Engine::Resources::SetRoot(std::string(INKDOJO_SOURCE_DIR) + "/Src/Resources");
    Engine::Resources::ClearCache();
    auto config = Engine::Resources::Load<TrelvoConfig>(TrelvoConfig::RESOURCE_PATH);
    config->URL_PROD = server.Url("/v");
    config->activeLogs = TrelvoLogCategories::None;
    config->requestTimeout = 600.0f;
    config->requestFlushOnExit = 0.0f;
    engine = std::make_unique<Engine::EngineLoop>();
    TrelvoBootstrapper::ExecuteTrelvoManager();
    hub = TrelvoManager::instance();
    if (recordingTransport) hub->requestManager()->SetHttpClient(std::make_unique<Engine::RecordingHttpClient>());
    for (int i = 0; i < 20; ++i) engine->Step(0.01);  // past the start and load frames
  }
  ~Services() {
    // The engine goes first, so whatever its teardown still writes finds the store open and the
    // folder in place.
    engine.reset();
    Engine::Resources::ClearCache();
    Engine::Prefs::Close();
    Engine::Debug::SetStderrEnabled(true);
    std::filesystem::remove_all(dir);
  }

  void SendPending(int n) {
    for (int i = 0; i < n; ++i)
      hub->requestManager()->SendGet(server.Url("/v6/pending"), [](const std::optional<std::string>&) {});
    // Let the connections open and the requests go out.
    for (int i = 0; i < 50; ++i) {
      // Fifty passes advance the engine by 0.5 s but also take at least 100 ms of real time, which
      // the sockets need.
      engine->Step(0.01);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Declared first, so it exists before the constructor body asks for its URL and is destroyed
  // after the engine has gone.
  EngineTesting::LocalHttpServer server{EngineTesting::LocalHttpServer::Mode::NeverAnswer};
  std::string dir;
  std::unique_ptr<Engine::EngineLoop> engine;
  TrelvoManager* hub = nullptr;
};

// A whole frame of an engine that holds only the service layer.
void BM_ServicesFrame(benchmark::State& state) {
  Services s;
  s.SendPending(static_cast<int>(state.range(0)));
  for (auto _ : state) s.engine->Step(0.01);
  state.counters["pending"] = static_cast<double>(s.hub->requestManager()->PendingCallbacks());
}
BENCHMARK(BM_ServicesFrame)->Arg(0)->Arg(10);

// The same with a transport that never touches a socket: the layer's own cost.
void BM_ServicesFrameRecordingTransport(benchmark::State& state) {
  Services s(true);
  for (int i = 0; i < state.range(0); ++i)
    s.hub->requestManager()->SendGet("http://127.0.0.1/pending", [](const std::optional<std::string>&) {});
  for (auto _ : state) s.engine->Step(0.01);
}
BENCHMARK(BM_ServicesFrameRecordingTransport)->Arg(0)->Arg(10);

// The engine's frame with nothing in it, for comparison.
void BM_EmptyFrame(benchmark::State& state) {
  Engine::EngineLoop engine;
  for (auto _ : state) engine.Step(0.01);
}
BENCHMARK(BM_EmptyFrame);

void BM_DataManagerGet(benchmark::State& state) {
  Services s(true);
  TrelvoDataManager* data = s.hub->dataManager().Get();
  for (auto _ : state) benchmark::DoNotOptimize(data->GetPlayerLaunchCount());
}
BENCHMARK(BM_DataManagerGet);

void BM_DataManagerSet(benchmark::State& state) {
  Services s(true);
  TrelvoDataManager* data = s.hub->dataManager().Get();
  int i = 0;
  // The value differs on each call (1, 2, 3), so a setter that skips equal values would still do
  // its work. No frame runs in the loop, so anything put off to a step is not counted.
  for (auto _ : state) data->SetPlayerGameCount(++i);
}
BENCHMARK(BM_DataManagerSet);

void BM_DataManagerToggle(benchmark::State& state) {
  Services s(true);
  TrelvoDataManager* data = s.hub->dataManager().Get();
  for (auto _ : state) data->ToggleSoundMusic();
}
BENCHMARK(BM_DataManagerToggle);

}  // namespace
