/*
 * Gathers events, games and paid impressions into one in-memory session record and hands each
 * finished record to the outbox and the request service. Everything that adds data goes through
 * GetSession, which opens a session on demand, so a record exists whichever call comes first.
 * Games and impressions first call MakeRoomFor, which may post the record and put a fresh one in
 * its place. At the end the closing fields are filled, the record is serialised once, kept in the
 * outbox and then posted; an answer removes the kept copy. The running byte count of the lists has
 * to change together with the lists.
 */
#include "Analytics/AnalyticsManager.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>

#include "ABTesting/ABTestingManager.h"
#include "Ads/AdsManager.h"
#include "Analytics/SessionOutbox.h"
#include "App/Application.h"
#include "App/Debug.h"
#include "App/DeviceInfo.h"
#include "App/EngineLoop.h"
#include "App/Trace.h"
#include "Core/JsonText.h"
#include "Data/TrelvoDataManager.h"
#include "Mmp/DefaultMmpBackend.h"
#include "Mmp/MmpManager.h"
#include "Requests/RequestManager.h"
#include "Time/Time.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

namespace {
// Each thread seeds its own generator once from two random_device draws, so later keys need no
// further seeding and no lock.
std::string NewSessionKey() {
  static thread_local std::mt19937_64 gen{[] {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
  }()};
  uint64_t a = gen(), b = gen();
  // Clears the top four bits of the third group and sets them to 4: a group of abcd becomes 4bcd.
  a = (a & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
  // Forces the top two bits to binary 10, so the fourth group starts with 8, 9, a or b: f123
  // becomes b123.
  b = (b & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // RFC 4122 variant
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xFFFF, a & 0xFFFF, b >> 48,
                     b & 0xFFFFFFFFFFFFull);
}

int64_t GameNowUs() { return Engine::Time::NowUs(Engine::TimeKind::Game); }

// A game's serialised bytes with its separator, at the widest its score,
// status and play time can make it: an open game still changes.
size_t WidestGameBytes(int level) {
  GameData widest;
  widest.level = level;
  widest.score = std::numeric_limits<float>::lowest();
  // "START" is longer than "WIN" and "LOSE", and the smallest int takes 11 characters with its
  // sign, so finishing the game cannot outgrow the bytes reserved at its start.
  widest.status = "START";
  widest.playtime = std::numeric_limits<int>::min();
  return Engine::JsonText::Dump(widest.ToJson()).size() + 1;
}
}  // namespace

int AnalyticsManager::FrameRate(int64_t frames, int64_t micros) {
  if (frames <= 0 || micros <= 0) return 0;
  // In the default rounding mode 125 frames in 2,000,000 microseconds, 62.5 a second, give 62.
  return static_cast<int>(std::nearbyint(static_cast<double>(frames) * 1e6 / static_cast<double>(micros)));
}

int AnalyticsManager::RoundSeconds(int64_t micros) {
  return static_cast<int>(std::nearbyint(static_cast<double>(micros) / 1e6));
}

// Null without a hub or without a configuration; callers test the result and choose their own
// fallback.
const TrelvoConfig* AnalyticsManager::Config() const {
  TrelvoManager* hub = trelvoManager();
  return hub ? hub->trelvoConfig.get() : nullptr;
}

bool AnalyticsManager::FullScreenAdVisible() const {
  TrelvoManager* hub = trelvoManager();
  return hub && hub->adsManager() && hub->adsManager()->IsInterstitialOrRewardedVisible();
}

void AnalyticsManager::Awake() {
  if (TrelvoManager* hub = trelvoManager()) hub->SetAnalyticsManager(this);
}

void AnalyticsManager::Start() {
  TrelvoManager* hub = trelvoManager();
  const TrelvoConfig* config = Config();
  const Engine::DeviceInfo::Facts& device = Engine::DeviceInfo::Get();
  // Replaces the whole record, session included, so StartSession has to come after this.
  _appData = AppData{};
  _appData.device_key = config ? config->deviceKey() : Engine::Application::deviceUniqueIdentifier();
  _appData.device_platform = AppData::PLATFORM_ANDROID;
  if (hub && hub->dataManager()) _appData.device_advertising_id = hub->dataManager()->GetAdvertisingId();
  _appData.device_model = device.model;
  _appData.device_os_version = device.osVersion;
  _appData.device_memory_size = device.memoryMb;
  _appData.device_processor_count = device.processorCount;
  _appData.device_processor_frequency = device.processorFrequencyMhz;
  _appData.device_processor_type = device.processorType;
  _appData.game_key = config ? config->gameTrelvoId : std::string();
  _appData.game_version = Engine::Application::version();
  _appData.game_ab_testing = hub && hub->abTestingManager() ? hub->abTestingManager()->GetPlayerSample() : "";
  _appData.sdk_version = TrelvoConfig::VERSION;
  // What earlier runs could not send goes first.
  std::vector<SessionOutbox::Entry> kept = Outbox().entries();
  // An answer erases its entry from the outbox, so the loop walks a copy that such a removal
  // cannot disturb.
  for (const SessionOutbox::Entry& e : kept) Post(e.key, e.body, true);
  StartSession();
  // From here on pause notifications count; OnApplicationPause ignores those that come earlier.
  _onStart = true;
}

SessionOutbox& AnalyticsManager::Outbox() {
  if (!_outbox) {
    std::filesystem::path file = std::filesystem::path(Engine::Application::dataPath()) / SessionOutbox::FILE_NAME;
    _outbox = std::make_shared<SessionOutbox>(file.string());
  }
  return *_outbox;
}

// Outbox() must have run before this, because the callback captures _outbox as it is; Start and
// PostSession both see to that. The key must be the one the body is kept under, or an answer would
// leave the entry in place.
void AnalyticsManager::Post(const std::string& key, const std::string& body, bool fromEarlierRun) {
  TrelvoManager* hub = trelvoManager();
  RequestManager* requests = hub ? hub->requestManager().Get() : nullptr;
  std::string url = RequestManager::GetUrlEmptyStatic(SESSION_PATH);
  if (Engine::Trace::IsOpen()) {
    Engine::Json record;
    std::string why;
    Engine::JsonText::TryParse(body, record, why);
    Engine::Trace::Write("analytics", fromEarlierRun ? Engine::Json{{"url", url}, {"record", record}, {"resent", true}}
                                                     : Engine::Json{{"url", url}, {"record", record}});
  }
  // Returning here leaves the outbox entry alone, so a session that was kept can still go out at a
  // later start.
  if (!requests) {
    Engine::Debug::LogError("[Corvane] AnalyticsManager: no request service; the session is not posted", this);
    return;
  }
  // The callback may run during the teardown, after this component is
  // gone: it holds the outbox itself.
  requests->SendPost(url, body, [outbox = _outbox, key, fromEarlierRun](const std::optional<std::string>& answer) {
    if (answer) {
      outbox->Remove(key);
    } else if (!fromEarlierRun && outbox->Holds(key)) {
      Engine::Debug::LogWarning(
          fmt::format("[Corvane] Analytics session {} was not sent; it is kept and sent at the next start", key));
    } else if (!fromEarlierRun) {
      // The outbox no longer has the entry: it was too large to keep, or newer sessions pushed it
      // out.
      Engine::Debug::LogWarning(fmt::format("[Corvane] Analytics session {} was not sent; it is lost", key));
    }
  });
}

void AnalyticsManager::StartSession() {
  if (!_appData.session) GetSession();
}

// Returns a reference into _appData.session. EndSession and PostPart destroy that session, so
// fetch it again after any call that may post.
SessionData& AnalyticsManager::GetSession() {
  TrelvoManager* hub = trelvoManager();
  DefaultMmpBackend* backend = hub && hub->mmpManager() ? hub->mmpManager()->mmpBackend.Get() : nullptr;
  if (!_appData.session) {
    SessionData s;
    _sessionPlaytimeUs = GameNowUs();
    s.key = NewSessionKey();
    const TrelvoConfig* config = Config();
    s.bundleID = config ? config->bundleIdentifier : std::string();
    s.mmp = config && config->UseMmpBackend && backend ? backend->Name() : std::string();
    s.mediation = MEDIATION;
    s.installerName = Engine::DeviceInfo::Get().installerName;
    s.subplatform = "Google";
    _appData.session = std::move(s);
    // A new session has empty lists, so their byte count restarts with it.
    _listBytes = 0;
  }
  // Copied again on each call, so attribution that arrives after the session opened still reaches
  // the record.
  if (backend)
    _appData.session->attribution = backend->attribution();
  else
    _appData.session->attribution.reset();
  return *_appData.session;
}

std::string AnalyticsManager::GetAppJson() const { return Engine::JsonText::Dump(_appData.ToJson()); }

// Microseconds to whole milliseconds, cut off rather than rounded: 1,999 gives 1, and anything
// under 1,000 gives 0.
int AnalyticsManager::GetPlaytime(int64_t startUs) const { return static_cast<int>((GameNowUs() - startUs) / 1000); }

void AnalyticsManager::Update() {
  Engine::EngineLoop* loop = Engine::EngineLoop::Current();
  if (!loop || loop->paused()) return;
  int64_t dt = loop->clock.unscaledDeltaUs;
  // Tested before the load count, so the skipped frame does not use up one of the load frames.
  if (_skipNextFrame) {
    // The frame that spans the time in the background is not a frame drawn.
    _skipNextFrame = false;
    return;
  }
  // The first ten counted frames make up the load time and stay out of the frame-rate sums. Ten
  // frames of 200,000 microseconds give a load time of 2 seconds.
  if (_timeNb < TIME_LOAD_NB) {
    _timeLoadUs += dt;
    ++_timeNb;
    return;
  }
  if (FullScreenAdVisible()) {
    _fpsAdsTimeUs += dt;
    ++_fpsAdsNb;
  } else {
    _fpsNoAdsTimeUs += dt;
    ++_fpsNoAdsNb;
  }
}

void AnalyticsManager::OnApplicationPause(bool paused) {
  if (!_onStart) return;
  if (paused) {
    EndSession();
    pauseTime = std::chrono::system_clock::now();
  } else {
    StartSession();
    _skipNextFrame = true;
  }
}

void AnalyticsManager::OnApplicationQuit() { EndSession(); }

void AnalyticsManager::EndSession() {
  // A quit that follows a pause finds the session already closed and posts nothing more.
  if (!_appData.session) return;
  SessionData& s = GetSession();
  // Has to precede PostSession, which serialises the record; it also renews the advertising
  // identifier outside the session.
  FillSessionEnd(s);
  if (!s.games.empty() && s.games.back()->playtime == 0) s.games.back()->playtime = GetPlaytime(_gamePlaytimeUs);
  PostSession(s);
  _appData.session.reset();
  // With the open game dropped, a finish reported after the return to the foreground is ignored,
  // and the posted game keeps its "START".
  _gameD.reset();
}

void AnalyticsManager::FillSessionEnd(SessionData& s) {
  TrelvoManager* hub = trelvoManager();
  if (hub && hub->dataManager()) _appData.device_advertising_id = hub->dataManager()->GetAdvertisingId();
  s.is_first = hub && hub->IsFirstTimeAppLaunched();
  AdsManager* ads = hub ? hub->adsManager().Get() : nullptr;
  s.is_consent_flow_shown = ads && ads->isConsentFlowShown;
  s.consent_flow_status = ads ? ads->consentFlowStatus : 0;
  s.playtime = GetPlaytime(_sessionPlaytimeUs);
  s.time_load = RoundSeconds(_timeLoadUs);
  s.time_ads = RoundSeconds(_fpsAdsTimeUs);
  s.time_no_ads = RoundSeconds(_fpsNoAdsTimeUs);
  // Total frames over total time, not the mean of the two rates: 600 frames in 10 s and 30 in 1 s
  // give 630 / 11, so 57, where the mean would be 45.
  s.fps = FrameRate(_fpsNoAdsNb + _fpsAdsNb, _fpsNoAdsTimeUs + _fpsAdsTimeUs);
  s.fps_ads = FrameRate(_fpsAdsNb, _fpsAdsTimeUs);
  s.fps_no_ads = FrameRate(_fpsNoAdsNb, _fpsNoAdsTimeUs);
  s.app_tracking_status = "";
  s.push_notif_status = "";
}

void AnalyticsManager::PostSession(SessionData& s) {
  // Kept before the post starts: the process may end before the answer.
  std::string body = GetAppJson();
  Outbox().Keep(s.key, body);
  // The same text is kept and posted, so a resend carries the identical record.
  Post(s.key, body, false);
}

size_t AnalyticsManager::RecordBytes() const {
  if (!_appData.session) return 0;
  // Only the part without lists is serialised here; the lists come from the running count, so a
  // long session does not pay for all its items at each check.
  return Engine::JsonText::Dump(_appData.ToJson(false)).size() + _listBytes + END_FIELDS_BYTES;
}

void AnalyticsManager::MakeRoomFor(size_t bytes) {
  if (!_appData.session) return;
  // A record holding nothing but the game that would move on gets no smaller
  // by a post: an item too big for any record goes in all the same.
  const size_t carried = _gameD ? WidestGameBytes(_gameD->level) : 0;
  // A record that would land exactly on the limit stays open; one byte more posts it.
  if (_listBytes <= carried || RecordBytes() + bytes <= MAX_RECORD_BYTES) return;
  PostPart();
}

// Needs an open session, which MakeRoomFor has checked.
void AnalyticsManager::PostPart() {
  SessionData& s = *_appData.session;
  std::shared_ptr<GameData> open = _gameD;
  if (open && !s.games.empty() && s.games.back() == open) {
    s.games.pop_back();
    // The running game leaves this part's count and joins the next one's: with two games won and
    // one running, this part posts nb_start 0 and the next begins at 1.
    s.nb_start -= 1;
  } else {
    open.reset();
  }
  FillSessionEnd(s);
  if (!open && !s.games.empty() && s.games.back()->playtime == 0)
    s.games.back()->playtime = GetPlaytime(_gamePlaytimeUs);
  // Copied now, because the reset below destroys the session that s refers to.
  const std::string key = s.key;
  const size_t bytes = RecordBytes();
  PostSession(s);
  _appData.session.reset();
  SessionData& next = GetSession();
  Engine::Debug::Log(fmt::format(
      "[Corvane] Analytics session {} reached {} of the {} bytes a record may hold: posted as it stands, the session "
      "goes on as {}",
      key, bytes, MAX_RECORD_BYTES, next.key));
  if (open) {
    // _gamePlaytimeUs is left alone, so the game's play time still runs from its real start.
    next.games.push_back(open);
    next.nb_start += 1;
    _listBytes += WidestGameBytes(open->level);
  } else {
    _gameD.reset();
  }
}

// The list is named by a member pointer, so it resolves against whichever session is current after
// MakeRoomFor.
void AnalyticsManager::AddAd(std::vector<AdData> SessionData::*list, AdData ad) {
  const size_t bytes = Engine::JsonText::Dump(ad.ToJson()).size() + 1;
  // Opens the session and refreshes its attribution first, so that the size check counts both.
  GetSession();
  MakeRoomFor(bytes);
  (GetSession().*list).push_back(std::move(ad));
  _listBytes += bytes;
}

void AnalyticsManager::OnGameStarted(int level) {
  if (_gameD) _gameD->playtime = GetPlaytime(_gamePlaytimeUs);
  // Dropped before MakeRoomFor, so the previous game stays in the part it belongs to and does not
  // move on.
  _gameD.reset();
  GetSession();
  const size_t bytes = WidestGameBytes(level);
  MakeRoomFor(bytes);
  _gameD = std::make_shared<GameData>();
  _gameD->level = level;
  _gameD->status = "START";
  // Set only after MakeRoomFor, since PostPart may still need the previous game's start time.
  _gamePlaytimeUs = GameNowUs();
  SessionData& s = GetSession();
  // The record and _gameD share one object, so later writes to score, status and play time show up
  // in the record.
  s.games.push_back(_gameD);
  s.nb_start += 1;
  _listBytes += bytes;
}

void AnalyticsManager::OnGameFinished(bool win, float score) {
  if (!_gameD) return;
  SessionData& s = GetSession();
  _gameD->score = score;
  _gameD->playtime = GetPlaytime(_gamePlaytimeUs);
  // nb_start counts games with no result yet, so a finished game moves from it to nb_win or
  // nb_lose.
  s.nb_start -= 1;
  if (win) {
    _gameD->status = "WIN";
    s.nb_win += 1;
  } else {
    _gameD->status = "LOSE";
    s.nb_lose += 1;
  }
  _gameD.reset();
}

void AnalyticsManager::OnGameAbandoned() {
  if (!_gameD) return;
  _gameD->playtime = GetPlaytime(_gamePlaytimeUs);
  // nb_start is left as it is: an abandoned game remains counted as started without a result.
  _gameD.reset();
}

void AnalyticsManager::AddEvent(const std::string& key, int amount) { GetSession().AddEvent(key, amount); }

void AnalyticsManager::AddCustomEvent(int key, int amount) {
  // Accepts 0 to 63; 64 is refused and nothing is counted.
  if (key < 0 || key >= CUSTOM_EVENT_COUNT) {
    Engine::Debug::LogError("[Analytics Manager] The custom event ID  you are trying to send is out of bounds", this);
    return;
  }
  AddEvent("custom_event_" + std::to_string(key), amount);
}

}  // namespace Trelvo::Corvane
