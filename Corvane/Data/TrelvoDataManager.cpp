/*
 * Gives the layer's stored values typed accessors over ADataManager and reports ad and level
 * milestones to the attribution service. The object caches no value, so a getter reflects the
 * latest write, whoever made it through ADataManager. An ad counter is read, raised and stored,
 * and the new count then goes to CheckMmpEvent, which compares it with a milestone list. The sent
 * flag of a milestone lives in the same store and is written from the callback given to
 * MmpManager::SendEvent.
 */
#include "Data/TrelvoDataManager.h"

#include <chrono>

#include "App/Debug.h"
#include "Core/Saturating.h"
#include "Data/ADataManager.h"
#include "Mmp/MmpManager.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

void TrelvoDataManager::Awake() {
  if (TrelvoManager* hub = trelvoManager()) hub->SetDataManager(this);
  // The first run of the installation; never overwritten.
  if (!ADataManager::HasKey(TIMESTAMP)) ADataManager::SetInt(TIMESTAMP, GetTimestamp());
}

// Whole seconds since the system clock's epoch, with the fraction cut off: 1700000000999 ms gives
// 1700000000.
int TrelvoDataManager::GetTimestamp() const {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  return static_cast<int>(ms.count() / 1000);
}

// Follows the system clock, so setting the clock back can make the difference negative. Without a
// stored first run the default of 0 yields the full current timestamp.
int TrelvoDataManager::GetDiffTimestamp() const { return GetTimestamp() - ADataManager::GetInt(TIMESTAMP, 0); }

int TrelvoDataManager::GetPlayerLaunchCount() const { return ADataManager::GetInt(PLAYER_LAUNCH_COUNT, 0); }
void TrelvoDataManager::SetPlayerLaunchCount(int value) { ADataManager::SetInt(PLAYER_LAUNCH_COUNT, value); }
void TrelvoDataManager::IncrementPlayerLaunchCount() {
  // The saturating add holds the counter at the top of the int range instead of overflowing.
  SetPlayerLaunchCount(Engine::SaturatingAdd(GetPlayerLaunchCount(), 1));
}
int TrelvoDataManager::GetPlayerGameCount() const { return ADataManager::GetInt(PLAYER_GAME_COUNT, 0); }
void TrelvoDataManager::SetPlayerGameCount(int value) { ADataManager::SetInt(PLAYER_GAME_COUNT, value); }
void TrelvoDataManager::IncrementPlayerGameCount() {
  SetPlayerGameCount(Engine::SaturatingAdd(GetPlayerGameCount(), 1));
}

std::string TrelvoDataManager::GetAdvertisingId() const { return ADataManager::GetString(ADVERTISING_ID, ""); }
void TrelvoDataManager::SetAdvertisingId(const std::string& id) { ADataManager::SetString(ADVERTISING_ID, id); }
bool TrelvoDataManager::GetIosConsentFlowShown() const { return ADataManager::GetBool(IOS_CONSENT_SHOWN, false); }
void TrelvoDataManager::SetIosConsentFlowShown() { ADataManager::SetBool(IOS_CONSENT_SHOWN, true); }

bool TrelvoDataManager::GetVibration() const { return ADataManager::GetInt(VIBRATION, DEFAULT_VIBRATION) == 1; }
// Toggles start from the getter and so include its default: the first toggle on a fresh
// installation reads 1 and stores 0.
void TrelvoDataManager::ToggleVibration() { ADataManager::SetInt(VIBRATION, GetVibration() ? 0 : 1); }
void TrelvoDataManager::SetVibration(bool enable) { ADataManager::SetInt(VIBRATION, enable ? 1 : 0); }
bool TrelvoDataManager::GetSoundEffect() const { return ADataManager::GetInt(SOUNDEFFECT, DEFAULT_SOUNDEFFECT) == 1; }
void TrelvoDataManager::ToggleSoundEffect() { ADataManager::SetInt(SOUNDEFFECT, GetSoundEffect() ? 0 : 1); }
void TrelvoDataManager::SetSoundEffect(bool enable) { ADataManager::SetInt(SOUNDEFFECT, enable ? 1 : 0); }
bool TrelvoDataManager::GetSoundMusic() const { return ADataManager::GetInt(SOUNDMUSIC, DEFAULT_SOUNDMUSIC) == 1; }
void TrelvoDataManager::ToggleSoundMusic() { ADataManager::SetInt(SOUNDMUSIC, GetSoundMusic() ? 0 : 1); }
void TrelvoDataManager::SetSoundMusic(bool enable) { ADataManager::SetInt(SOUNDMUSIC, enable ? 1 : 0); }

// An empty string is still stored as a sample, unlike nullopt, so HasPlayerSample rather than an
// empty GetPlayerSample tells whether one was set.
void TrelvoDataManager::SetPlayerSample(const std::optional<std::string>& sample) {
  if (sample)
    ADataManager::SetString(AB_PLAYER_SAMPLE, *sample);
  else
    DeletePlayerSample();
}
std::string TrelvoDataManager::GetPlayerSample() const { return ADataManager::GetString(AB_PLAYER_SAMPLE, ""); }
bool TrelvoDataManager::HasPlayerSample() const { return ADataManager::HasKey(AB_PLAYER_SAMPLE); }
void TrelvoDataManager::DeletePlayerSample() { ADataManager::DeleteKey(AB_PLAYER_SAMPLE); }

// The "{}" stands in for an absent or unreadable value, so callers get an empty map.
std::map<std::string, double> TrelvoDataManager::GetPelvarRevenue() const {
  return ADataManager::GetObject<std::map<std::string, double>>(PELVAR_REVENUE, "{}");
}
void TrelvoDataManager::SetPelvarRevenue(const std::map<std::string, double>& revenue) {
  ADataManager::SetObject(PELVAR_REVENUE, revenue);
}

void TrelvoDataManager::SetLanguage(const std::string& language) { ADataManager::SetString(LANGUAGE, language); }
// Yields EN when nothing is stored, so it cannot show whether a language was ever chosen;
// I18nManager asks HasLanguage for that.
std::string TrelvoDataManager::GetLanguage() const { return ADataManager::GetString(LANGUAGE, DEFAULT_LANGUAGE); }
bool TrelvoDataManager::HasLanguage() const { return ADataManager::HasKey(LANGUAGE); }

void TrelvoDataManager::SetGdprAds(bool value) { ADataManager::SetBool(GDPR_ADS, value); }
// Reads as true until an answer has been stored; the analytics answer does the same.
bool TrelvoDataManager::GetGdprAds() const { return ADataManager::GetBool(GDPR_ADS, true); }
void TrelvoDataManager::SetGdprAnalytics(bool value) { ADataManager::SetBool(GDPR_ANALYTICS, value); }
bool TrelvoDataManager::GetGdprAnalytics() const { return ADataManager::GetBool(GDPR_ANALYTICS, true); }

int TrelvoDataManager::GetInterstitialsNb() const { return ADataManager::GetInt(INTERSTITIALS_NB, 0); }
void TrelvoDataManager::IncrementInterstitialsNb() {
  int n = Engine::SaturatingAdd(GetInterstitialsNb(), 1);
  // The count is stored before the milestone check, so it stands whatever becomes of the event.
  // The tenth interstitial stores 10 and then asks for "10_interstitials_watched".
  ADataManager::SetInt(INTERSTITIALS_NB, n);
  CheckMmpEvent(n, _interstitialsWatchedMilestones, "_interstitials_watched");
}

int TrelvoDataManager::GetRewardedsNb() const { return ADataManager::GetInt(REWARDEDS_NB, 0); }
void TrelvoDataManager::IncrementRewardedsNb() {
  int n = Engine::SaturatingAdd(GetRewardedsNb(), 1);
  ADataManager::SetInt(REWARDEDS_NB, n);
  CheckMmpEvent(n, _rewardedsWatchedMilestones, "_rewardeds_watched");
}

// Winning level 7 asks for "7_level_reached"; a loss, or a win on level 8, sends nothing.
void TrelvoDataManager::IncrementLevelPlayed(int level, bool win) {
  if (win) CheckMmpEvent(level, _levelsReachedMilestones, "_level_reached");
}

bool TrelvoDataManager::GetDebugWindowOpened() const { return ADataManager::GetBool(DEBUG_OPENED, false); }
void TrelvoDataManager::SetDebugWindowOpened(bool value) { ADataManager::SetBool(DEBUG_OPENED, value); }

// The flag for "10_interstitials_watched" has the key "MMP_EVENT_10_interstitials_watched", to
// which ADataManager adds its version.
bool TrelvoDataManager::IsMmpEventSent(const std::string& name) const {
  return ADataManager::GetBool(std::string(MMP_EVENT) + name, false);
}
void TrelvoDataManager::SetMmpEventSent(const std::string& name, bool value) {
  ADataManager::SetBool(std::string(MMP_EVENT) + name, value);
}

// A milestone matches on equality, not on being passed: with 10, 15 and 20 in the list, a value of
// 11 sends nothing and does not make up for a missed 10.
void TrelvoDataManager::CheckMmpEvent(int value, const std::vector<int>& milestones, const std::string& endString) {
  for (int milestone : milestones) {
    if (milestone != value) continue;
    std::string name = std::to_string(value) + endString;
    if (IsMmpEventSent(name)) continue;
    MmpManager* mmp = trelvoManager() ? trelvoManager()->mmpManager().Get() : nullptr;
    if (!mmp) {
      // Left unsent, so a later milestone check with a live service still sends it.
      Engine::Debug::LogError(fmt::format("[Corvane] TrelvoDataManager: no attribution service for {}", name), this);
      return;
    }
    // Already on its way: waiting for the service to start.
    if (mmp->IsPending(name)) return;
    // Flagged only once a backend took it: a dropped milestone stays unsent,
    // and the next time it is reached it is sent again.
    Engine::Ref<TrelvoDataManager> self = this;
    // The callback may run after this object is gone, so it holds a Ref and tests it instead of
    // using a raw this.
    mmp->SendEvent(name, [self, name] {
      if (self) self->SetMmpEventSent(name, true);
    });
    return;
  }
}

}  // namespace Trelvo::Corvane
