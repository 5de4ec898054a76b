#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Analytics/AppData.h"
#include "Analytics/SessionOutbox.h"
#include "BaseManager.h"

namespace Trelvo::Corvane {

class TrelvoConfig;

// Keeps one analytics record per application session and posts it to the
// games API when the session ends (move to the background, or quit). A
// record the server has not taken stays in the data folder's outbox and is
// posted again at the next start, before anything of the new run. Times
// are kept in the engine's integer microseconds and converted once, when
// the record is filled.
//
// A record never grows past a sixteenth of what the outbox keeps
// (MAX_RECORD_BYTES once serialised): a long session's records, kept while
// the server is down, then do not push every other kept session out at once,
// and a post holds a small record's text and tree for a moment, not
// megabytes. When a game or a paid impression would take the record past
// that, it is posted as it stands, as a session of its own, and the session
// goes on in a fresh record under a new key. The device and game fields are
// the same in every such part; counters, lists and play time count from the
// part's start, so that the parts of one session add up to the whole. A game
// still running moves on to the fresh record.
class AnalyticsManager : public BaseManager {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE;
  static constexpr int TIME_LOAD_NB = 10;
  static constexpr int CUSTOM_EVENT_COUNT = 64;
  static constexpr const char* SESSION_PATH = "analytics/session";
  // The ad mediation service the record names; the desktop stand-in's.
  static constexpr const char* MEDIATION = "DESKTOPMEDIATION";
  static constexpr size_t MAX_RECORD_BYTES = SessionOutbox::MAX_BYTES / 16;
  // Room left in a record for what its post fills in (times, frame rates,
  // the advertising identifier read again).
  static constexpr size_t END_FIELDS_BYTES = 1024;

  void OnGameStarted(int level);
  void OnGameFinished(bool win, float score);
  // Closes the open game record without a result: it keeps the status
  // "START" and gets its play time, as a game cut short by a session end.
  void OnGameAbandoned();
  void AddEvent(const std::string& key, int amount);
  void AddCustomEvent(int key, int amount);
  void InterstitialShow() { AddEvent("interstitial_show", 1); }
  void InterstitialClick() { AddEvent("interstitial_click", 1); }
  void RewardedShow() { AddEvent("rewarded_show", 1); }
  void RewardedClick() { AddEvent("rewarded_click", 1); }
  void BannerShow() { AddEvent("banner_show", 1); }
  void BannerClick() { AddEvent("banner_click", 1); }
  // Paid impressions, one list per format.
  void AddInterstitialRevenue(AdData ad) { AddAd(&SessionData::ads_interstitial, std::move(ad)); }
  void AddRewardedRevenue(AdData ad) { AddAd(&SessionData::ads_rewarded, std::move(ad)); }
  void AddBannerRevenue(AdData ad) { AddAd(&SessionData::ads_banner, std::move(ad)); }

  // The current session, opened when there is none.
  SessionData& GetSession();
  std::string GetAppJson() const;
  const AppData& appData() const { return _appData; }
  bool HasSession() const { return _appData.session.has_value(); }
  // An upper bound of the current record's serialised size, with room for
  // what its post fills in; 0 without a session.
  size_t RecordBytes() const;

  // frames / seconds rounded half to even; 0 when either is 0.
  static int FrameRate(int64_t frames, int64_t micros);
  static int RoundSeconds(int64_t micros);

  int HookOrder() const override { return HOOK_ORDER; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void StartSession();
  void EndSession();
  void FillSessionEnd(SessionData& s);
  void PostSession(SessionData& s);
  void AddAd(std::vector<AdData> SessionData::*list, AdData ad);
  // Posts the record as one part of the session when `bytes` more would take
  // it past MAX_RECORD_BYTES.
  void MakeRoomFor(size_t bytes);
  void PostPart();
  SessionOutbox& Outbox();
  void Post(const std::string& key, const std::string& body, bool fromEarlierRun);
  int GetPlaytime(int64_t startUs) const;
  bool FullScreenAdVisible() const;
  const TrelvoConfig* Config() const;

  bool _onStart = false;
  AppData _appData;
  std::shared_ptr<GameData> _gameD;
  int64_t _gamePlaytimeUs = 0;
  int64_t _sessionPlaytimeUs = 0;
  int64_t _timeLoadUs = 0;
  int _timeNb = 0;
  int64_t _fpsNoAdsTimeUs = 0;
  int _fpsNoAdsNb = 0;
  int64_t _fpsAdsTimeUs = 0;
  int _fpsAdsNb = 0;
  std::chrono::system_clock::time_point pauseTime;
  bool _skipNextFrame = false;
  std::shared_ptr<SessionOutbox> _outbox;
  // Serialised bytes of the record's games and paid impressions (each with
  // its separator; the open game at its widest).
  size_t _listBytes = 0;
};

}  // namespace Trelvo::Corvane
