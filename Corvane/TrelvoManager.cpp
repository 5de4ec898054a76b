/*
 * Keeps one service hub per engine run and passes game events on to the services registered with
 * it. Awake settles which hub survives and prepares the configuration; Start then counts the
 * launch and may arm the launch event. OnGameStarted opens a game, and OnGameFinished or
 * OnGameAbandoned closes it; _hasGameStarted pairs them, so a close without an open game is
 * ignored.
 */
#include "TrelvoManager.h"

#include "Analytics/AnalyticsManager.h"
#include "App/Application.h"
#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "App/Trace.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Data/TrelvoDataManager.h"
#include "Mmp/MmpManager.h"

namespace Trelvo::Corvane {

// Per run: a new EngineLoop starts without a hub.
Engine::Ref<TrelvoManager>& TrelvoManager::Instance() {
  struct Holder {
    Engine::Ref<TrelvoManager> hub;
  };
  return Engine::EngineLoop::RunLocal<Holder>().hub;
}

void TrelvoManager::Reflect(Engine::Reflector& r) { r.Field("trelvoConfig", trelvoConfig); }

// Editor and developer installs count as test builds whatever isDebugBuild says.
bool TrelvoManager::IsTestBuild() {
  Engine::InstallMode mode = Engine::Application::installMode();
  if (mode == Engine::InstallMode::Editor || mode == Engine::InstallMode::Developer) return true;
  return Engine::Application::isDebugBuild();
}

void TrelvoManager::Awake() {
  if (TrelvoManager* live = instance(); live && live != this) {
    // The first hub stays; this one goes at once, before its services wake.
    Engine::Object::DestroyImmediate(gameObject());
    return;
  }
  Instance() = Engine::Ref<TrelvoManager>(this);
  if (auto* loop = Engine::EngineLoop::Current()) loop->scenes().DontDestroyOnLoad(gameObject());
  if (!trelvoConfig) {
    Engine::Debug::LogError("[Corvane] TrelvoManager has no configuration; using the defaults", this);
    trelvoConfig = std::make_shared<TrelvoConfig>();
  }
  // Comes after the fallback above because it writes through trelvoConfig, which must not be null.
  // The object is shared, so its other holders see the change too.
  if (!IsTestBuild()) {
    trelvoConfig->activeLogs = TrelvoLogCategories::None;
    trelvoConfig->ABDebugLog = false;
  }
  Engine::Debug::Log("[Corvane] TrelvoManager : Initialize !");
}

void TrelvoManager::Start() {
  TrelvoDataManager* data = trelvoManager() ? trelvoManager()->dataManager().Get() : nullptr;
  if (!data) {
    Engine::Debug::LogError("[Corvane] TrelvoManager: no data store registered; the launch is not counted", this);
    return;
  }
  // The count goes up before the event check, which compares the number of the current launch:
  // from a stored 0 the first run reads 1, and IsFirstTimeAppLaunched is true.
  data->IncrementPlayerLaunchCount();
  Engine::Trace::Write("hub", {{"report", "launch"}, {"count", data->GetPlayerLaunchCount()}});
  CheckMmpLaunchCountEvent();
}

int TrelvoManager::GetPlayerLaunchCount() const {
  TrelvoDataManager* data = trelvoManager() ? trelvoManager()->dataManager().Get() : nullptr;
  return data ? data->GetPlayerLaunchCount() : 0;
}

// Without a data store the count reads 0, so the answer is false.
bool TrelvoManager::IsFirstTimeAppLaunched() const { return GetPlayerLaunchCount() == 1; }

void TrelvoManager::CheckMmpLaunchCountEvent() {
  // The test is for equality, so launches before and after that number return here.
  if (GetPlayerLaunchCount() != LAUNCH_EVENT_COUNT) return;
  if (!_mmpManager) {
    Engine::Debug::LogError("[Corvane] TrelvoManager: no attribution service registered for the launch event", this);
    return;
  }
  // Never removed while the hub lives; it names the service by handle only.
  Engine::Ref<MmpManager> mmp = _mmpManager;
  // Sending waits until the service raises OnMmpsInit; nothing is sent from this method itself.
  _mmpManager->OnMmpsInit.AddListener(this, [mmp] {
    if (mmp) mmp->SendEvent(LAUNCH_EVENT);
  });
}

void TrelvoManager::OnGameStarted(int level) {
  // A repeated start is ignored until the game is closed, so the game count rises once per game.
  if (_hasGameStarted) return;
  _hasGameStarted = true;
  Engine::Trace::Write("hub", {{"report", "gameStarted"}, {"level", level}});
  if (_analyticsManager)
    _analyticsManager->OnGameStarted(level);
  else
    Engine::Debug::LogError("[Corvane] TrelvoManager: no analytics service registered", this);
  if (TrelvoDataManager* data = trelvoManager() ? trelvoManager()->dataManager().Get() : nullptr)
    data->IncrementPlayerGameCount();
  // Kept for OnGameFinished and OnGameAbandoned, which receive no level of their own.
  _currentLevel = level;
}

void TrelvoManager::OnGameFinished(bool levelComplete, float score) {
  if (!_hasGameStarted) return;
  _hasGameStarted = false;
  Engine::Trace::Write("hub", {{"report", "gameFinished"}, {"levelComplete", levelComplete}, {"score", score}});
  if (_analyticsManager) _analyticsManager->OnGameFinished(levelComplete, score);
  if (_dataManager) _dataManager->IncrementLevelPlayed(_currentLevel, levelComplete);
}

// An abandoned game reaches analytics but is not entered as a played level; the game count raised
// at its start stands.
void TrelvoManager::OnGameAbandoned() {
  if (!_hasGameStarted) return;
  _hasGameStarted = false;
  Engine::Trace::Write("hub", {{"report", "gameAbandoned"}, {"level", _currentLevel}});
  if (_analyticsManager) _analyticsManager->OnGameAbandoned();
}

}  // namespace Trelvo::Corvane
