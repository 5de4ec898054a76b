#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Analytics/AdData.h"
#include "BaseManager.h"
#include "Core/Event.h"
#include "Core/Ref.h"
#include "Services/AdMediation.h"

namespace Engine {
class Image;
}

namespace Trelvo::Corvane {

class AnalyticsManager;
class TrelvoConfig;
class TrelvoDataManager;

// The service layer's front to the ad mediation SDK. It keeps one
// interstitial and one rewarded ad loaded (reloading after every show,
// retrying failed loads every 2 s of game time), decides when an interstitial
// may show, shows rewarded ads and tells the caller whether the reward was
// earned, and keeps a banner at the bottom of the screen. While a full-screen
// ad is on screen the game's time scale is 0 and the music is paused; both
// come back when it closes. Every shown ad is counted in the data store and
// reported to analytics with its revenue.
//
// The interstitial gate: the first request of a run never shows an ad (it
// runs its callback at once and opens the gate), then an interstitial needs
// an ad loaded and the interval since the last one (real time) to have run
// out, unless forced.
//
// A display failure calls the caller back (interstitial: its continuation;
// rewarded: false), restores the music and hides the overlay before the ad
// is reloaded, so a caller waiting on the callback never hangs.
class AdsManager : public BaseManager {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE_PRIMARY;
  static constexpr const char* NOT_INIT = "[Ads] not init";
  static constexpr const char* BANNER_PLACEMENT = "MY_BANNER_PLACEMENT";
  static constexpr float LOAD_RETRY_DELAY = 2.0f;

  enum class BooleanOverride { NoOverride = 0, True = 1, False = 2 };

  AdsManager();
  ~AdsManager() override;

  // Reported in the analytics record; nothing on this platform changes them.
  bool isConsentFlowShown = false;
  int consentFlowStatus = 0;
  // Shown from an interstitial request with a delay of 0 or more until that
  // ad closes; set in the template.
  Engine::Ref<Engine::Image> iInterstitial;
  // The strip behind the banner; set in the template.
  Engine::Ref<Engine::Image> iBanner;
  // The callbacks of the last ShowRewarded and the last shown interstitial.
  std::function<void(bool)> aRewarded;
  std::function<void()> aInterstitial;
  // 0 or more replaces the configured interval from the next countdown on.
  float delayInterstitialOverride = -1;
  BooleanOverride rewardedResetDelayOverride = BooleanOverride::NoOverride;

  bool ShowInterstitial(std::function<void()> action = nullptr, float delay = -1, bool force = false);
  bool IsInterstitial(bool ignoreDelay = false) const;
  bool ShowRewarded(std::function<void(bool)> action);
  bool IsRewardedAdReady() const;
  bool IsRewardBasedVideo() const { return IsRewardedAdReady(); }
  bool IsInterstitialOrRewardedVisible() const { return _rewardedVisible || _interstitialVisible; }
  void ResetInterstitialDelay();
  void HideBanner(bool hide);
  void TimeScaleOff();
  void TimeScaleOn();
  // The consent choices again: the privacy page outside the consent region,
  // the SDK's consent flow inside it.
  void DisplayGDPR();
  std::string GetAppTrackingStatus() const { return ""; }

  std::string GetInterstitialKey() const;
  std::string GetRewardedKey() const;
  std::string GetBannerKey() const;

  bool rewardedVisible() const { return _rewardedVisible; }
  bool interstitialVisible() const { return _interstitialVisible; }
  // Seconds before an interstitial may show; 0 or slightly below once run out.
  float delayInterstitial() const;
  BooleanOverride bannerTransparencyOverride() const { return _bannerTransparencyOverride; }
  void SetBannerTransparencyOverride(BooleanOverride value);
  bool bannerHidden() const { return _bannerHide; }

  // The SDK, from InitMediation on; nullptr when no ad unit is configured.
  // The debug window opens its debugger screen through it.
  Engine::AdMediation* mediation() const { return _sdk.get(); }
  const std::optional<Engine::AdMediationConfiguration>& sdkConfiguration() const { return _sdkConfiguration; }

  int HookOrder() const override { return HOOK_ORDER; }
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void InitMediation();
  void OnSdkInitializedEvent(const Engine::AdMediationConfiguration& configuration);
  void InitAds();

  void InitInterstitial();
  void LoadInterstitial();
  // Scheduled by name as "_ShowInterstitial" for a delayed show.
  void ShowInterstitialNow();
  void OnInterstitialDisplayFailed();
  void OnInterstitialDisplayed();
  void OnInterstitialHidden();

  void InitRewarded();
  void LoadRewardedAd();
  void OnRewardedDisplayFailed();
  void OnRewardedDisplayed();
  void OnRewardedHidden();
  bool RewardedResetsDelay() const;

  void InitBanner();
  void SetBannerTransparency();
  void SetBannerColor(bool transparent);

  float GetInterstitialDelay() const;
  AdData OnAdRevenuePaidEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo) const;
  void SetOverlayActive(bool active);
  void PauseMusic();
  void UnPauseMusic();

  const TrelvoConfig* Config() const;
  AnalyticsManager* Analytics() const;
  TrelvoDataManager* Data() const;

  bool _rewardedVisible = false;
  bool _interstitialVisible = false;
  bool _finishRewarded = false;
  // Kept in whole microseconds like the engine's clocks, so an interval runs
  // out in the frame a wait of the same length would.
  int64_t _delayInterstitialUs = 0;
  BooleanOverride _bannerTransparencyOverride = BooleanOverride::NoOverride;
  bool _isEnableRewarded = false;
  bool _isEnableInterstitial = false;
  bool _isEnableBanner = false;
  bool _bannerHide = true;
  bool _canDisplayInterstitial = false;
  std::optional<Engine::AdMediationConfiguration> _sdkConfiguration;
  float _onDisplayTimeScale = 0;
  std::map<std::string, double> _tooSmallRevenuesPelvar;

  std::unique_ptr<Engine::AdMediation> _sdk;
  std::vector<Engine::Connection> _connections;
};

}  // namespace Trelvo::Corvane
