/*
 * Declares the service through which the layer reaches its saved values, together with the key
 * names, the defaults and the milestone lists they rest on. Callers get the live instance from the
 * hub's dataManager() once Awake has registered it. The only instance data are the constant lists;
 * the values themselves stay in the key-value store.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BaseManager.h"

namespace Trelvo::Corvane {

// The service layer's own stored values, through ADataManager: launch, game
// and ad counters, the first-run timestamp, the three switches, language,
// consent answers, A/B sample, ad revenue, debug flag, and the attribution
// milestones, each sent once per installation.
class TrelvoDataManager : public BaseManager {
 public:
  // I18nManager::Awake already looks for the data store through the hub, so this service has to be
  // registered by then. The other services declare SERVICE instead.
  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE_PRIMARY;

  // These names are the identity of the saved data: ADataManager turns this one into
  // "TRELVO_PLAYER_LAUNCH_COUNT1". Changing a string leaves the value saved under the old name
  // unread.
  static constexpr const char* PLAYER_LAUNCH_COUNT = "TRELVO_PLAYER_LAUNCH_COUNT";
  static constexpr const char* PLAYER_GAME_COUNT = "TRELVO_PLAYER_GAME_COUNT";
  static constexpr const char* ADVERTISING_ID = "ADVERTISING_ID";
  static constexpr const char* IOS_CONSENT_SHOWN = "IOS_CONSENT_SHOWN";
  static constexpr const char* VIBRATION = "VIBRATION";
  static constexpr const char* SOUNDEFFECT = "SOUNDEFFECT";
  static constexpr const char* SOUNDMUSIC = "SOUNDMUSIC";
  static constexpr const char* AB_PLAYER_SAMPLE = "TRELVO_PLAYER_SAMPLE";
  static constexpr const char* PELVAR_REVENUE = "PELVAR_REVENUE";
  static constexpr const char* LANGUAGE = "LANGUAGE";
  static constexpr const char* GDPR_ADS = "GDPR_ADS";
  static constexpr const char* GDPR_ANALYTICS = "GDPR_ANALYTICS";
  static constexpr const char* INTERSTITIALS_NB = "INTERSTITIALS_NB";
  static constexpr const char* REWARDEDS_NB = "REWARDEDS_NB";
  static constexpr const char* TIMESTAMP = "TIMESTAMP";
  static constexpr const char* DEBUG_OPENED = "DEBUG_OPENED";
  // A prefix, not a whole key: the event name is appended, giving one flag per event.
  static constexpr const char* MMP_EVENT = "MMP_EVENT_";

  // The switches are stored as integers, and the getters take only 1 as on.
  static constexpr int DEFAULT_VIBRATION = 1;
  static constexpr int DEFAULT_SOUNDEFFECT = 1;
  static constexpr int DEFAULT_SOUNDMUSIC = 1;
  static constexpr const char* DEFAULT_LANGUAGE = "EN";

  int GetTimestamp() const;
  // Seconds elapsed since the timestamp stored at the first run.
  int GetDiffTimestamp() const;

  int GetPlayerLaunchCount() const;
  void SetPlayerLaunchCount(int value);
  void IncrementPlayerLaunchCount();
  int GetPlayerGameCount() const;
  void SetPlayerGameCount(int value);
  void IncrementPlayerGameCount();

  std::string GetAdvertisingId() const;
  void SetAdvertisingId(const std::string& id);
  bool GetIosConsentFlowShown() const;
  void SetIosConsentFlowShown();

  bool GetVibration() const;
  void ToggleVibration();
  void SetVibration(bool enable);
  bool GetSoundEffect() const;
  void ToggleSoundEffect();
  void SetSoundEffect(bool enable);
  bool GetSoundMusic() const;
  void ToggleSoundMusic();
  void SetSoundMusic(bool enable);

  // nullopt deletes the stored sample.
  void SetPlayerSample(const std::optional<std::string>& sample);
  std::string GetPlayerSample() const;
  // Tells a missing sample from an empty one, which GetPlayerSample returns alike.
  bool HasPlayerSample() const;
  void DeletePlayerSample();

  std::map<std::string, double> GetPelvarRevenue() const;
  void SetPelvarRevenue(const std::map<std::string, double>& revenue);

  void SetLanguage(const std::string& language);
  std::string GetLanguage() const;
  bool HasLanguage() const;

  void SetGdprAds(bool value);
  bool GetGdprAds() const;
  void SetGdprAnalytics(bool value);
  bool GetGdprAnalytics() const;

  int GetInterstitialsNb() const;
  void IncrementInterstitialsNb();
  int GetRewardedsNb() const;
  void IncrementRewardedsNb();
  // A won level may be a milestone; nothing is counted.
  void IncrementLevelPlayed(int level, bool win);

  bool GetDebugWindowOpened() const;
  void SetDebugWindowOpened(bool value);

  bool IsMmpEventSent(const std::string& name) const;
  void SetMmpEventSent(const std::string& name, bool value);

  int HookOrder() const override { return HOOK_ORDER; }

 protected:
  void Awake() override;

 private:
  // Joins the value and `endString` into the event name, and sends it only if the value is in
  // `milestones` and not yet flagged or pending.
  void CheckMmpEvent(int value, const std::vector<int>& milestones, const std::string& endString);

  // The number becomes part of the event name and of its stored flag, so a changed entry counts as
  // a new, unsent event.
  const std::vector<int> _interstitialsWatchedMilestones{10, 15, 20};
  const std::vector<int> _rewardedsWatchedMilestones{2, 5, 7};
  // Compared with the level number given to IncrementLevelPlayed, not with a count of wins.
  const std::vector<int> _levelsReachedMilestones{3,  5,   7,   10,  15,  20,  25,  30, 40,
                                                  50, 100, 150, 200, 250, 300, 400, 500};
};

}  // namespace Trelvo::Corvane
