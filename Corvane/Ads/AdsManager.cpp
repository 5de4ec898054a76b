/*
 * Runs the mediation SDK as a chain of events. Awake creates and initializes it; its initialized
 * event starts the attribution service and then InitAds, which connects the handlers of each
 * enabled format and requests the first ads. After that, callers start a full-screen show and SDK
 * events finish it: they restore music and time scale, request the next ad and run the stored
 * callback. Both full-screen formats share one saved time scale, and closing either kind can
 * restart the interstitial countdown that Update lowers.
 */
#include "Ads/AdsManager.h"

#include "Analytics/AnalyticsManager.h"
#include "App/Application.h"
#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Data/TrelvoDataManager.h"
#include "Mmp/MmpManager.h"
#include "Sound/SoundManager.h"
#include "Time/Time.h"
#include "TrelvoConfig.h"
#include "TrelvoManager.h"
#include "UI/Image.h"

namespace Trelvo::Corvane {

using Engine::AdError;
using Engine::AdInfo;

AdsManager::AdsManager() {
  // Invoke finds its target by name, so these strings must match the ones passed to it below.
  RegisterInvokable("LoadInterstitial", [this] { LoadInterstitial(); });
  RegisterInvokable("LoadRewardedAd", [this] { LoadRewardedAd(); });
  RegisterInvokable("_ShowInterstitial", [this] { ShowInterstitialNow(); });
}

AdsManager::~AdsManager() = default;

void AdsManager::Reflect(Engine::Reflector& r) {
  r.Field("iInterstitial", iInterstitial);
  r.Field("iBanner", iBanner);
}

const TrelvoConfig* AdsManager::Config() const {
  TrelvoManager* hub = trelvoManager();
  return hub ? hub->trelvoConfig.get() : nullptr;
}

AnalyticsManager* AdsManager::Analytics() const {
  TrelvoManager* hub = trelvoManager();
  return hub ? hub->analyticsManager().Get() : nullptr;
}

TrelvoDataManager* AdsManager::Data() const {
  TrelvoManager* hub = trelvoManager();
  return hub ? hub->dataManager().Get() : nullptr;
}

// The build is the Android one (the analytics record says so), so its unit
// identifiers are the ones used.
std::string AdsManager::GetInterstitialKey() const { return Config() ? Config()->AndroidInterstitial : ""; }
// Without a configuration all three keys are empty, and an empty key leaves its format disabled in
// the matching Init method.
std::string AdsManager::GetRewardedKey() const { return Config() ? Config()->AndroidRewarded : ""; }
std::string AdsManager::GetBannerKey() const { return Config() ? Config()->AndroidBanner : ""; }

// ------------------------------------------------------------ start-up

void AdsManager::Awake() {
  TrelvoManager* hub = trelvoManager();
  if (!hub) {
    Engine::Debug::LogError("[Corvane] AdsManager: no hub is running; ads stay off", this);
    return;
  }
  hub->SetAdsManager(this);
  if (iBanner)
    iBanner->gameObject()->SetActive(false);
  else
    Engine::Debug::LogError("[Corvane] AdsManager: iBanner is not set in the template", this);
  SetOverlayActive(false);
  // One key is enough to start the SDK. With none, _sdk stays null and the enable flags stay
  // false; the readiness checks test those flags before they use _sdk.
  if (GetInterstitialKey().empty() && GetRewardedKey().empty() && GetBannerKey().empty()) {
    TrelvoConfig::LogWarning(NOT_INIT);
    return;
  }
  InitMediation();
}

void AdsManager::InitMediation() {
  const TrelvoConfig* config = Config();
  _sdk = Engine::AdMediation::Create(config ? config->desktopAds : Engine::DesktopAdSettings{});
  // Connected before Initialize, so the event is not missed even if it is raised during that call.
  _connections.push_back(_sdk->onSdkInitialized.Connect(
      [this](const Engine::AdMediationConfiguration& configuration) { OnSdkInitializedEvent(configuration); }));
  _sdk->SetUserId(config ? config->deviceKey() : Engine::Application::deviceUniqueIdentifier());
  const bool verbose = config && config->IsLogActive(TrelvoLogCategories::AdMediationLogs);
  _sdk->SetVerboseLogging(verbose);
  // This parameter has the opposite sense of verbose: logs are disabled when the category is off.
  _sdk->SetExtraParameter("disable_all_logs", verbose ? "false" : "true");
  _sdk->Initialize();
}

void AdsManager::OnSdkInitializedEvent(const Engine::AdMediationConfiguration& configuration) {
  _sdkConfiguration = configuration;
  TrelvoManager* hub = trelvoManager();
  // Attribution starts before InitAds, so its Init call precedes the first ad request. A missing
  // service is logged, but the ads still start.
  if (hub && hub->mmpManager())
    hub->mmpManager()->Init();
  else
    Engine::Debug::LogError("[Corvane] AdsManager: no attribution service registered to start", this);
  InitAds();
}

void AdsManager::InitAds() {
  TrelvoDataManager* data = Data();
  _tooSmallRevenuesPelvar = data ? data->GetPelvarRevenue() : std::map<std::string, double>{};
  const TrelvoConfig* config = Config();
  // Banners need the UseBanners switch as well as a key; the other two formats depend on their
  // keys alone.
  if (config && config->UseBanners) InitBanner();
  InitInterstitial();
  InitRewarded();
}

void AdsManager::Update() {
  if (_delayInterstitialUs <= 0) return;
  Engine::EngineLoop* loop = Engine::EngineLoop::Current();
  // Unscaled time keeps the countdown running while the time scale is 0. It may overshoot: 5000 us
  // left and a 16000 us frame leave -11000, which counts as run out.
  if (loop) _delayInterstitialUs -= loop->clock.unscaledDeltaUs;
}

float AdsManager::delayInterstitial() const {
  return static_cast<float>(Engine::Clock::ToSeconds(_delayInterstitialUs));
}

float AdsManager::GetInterstitialDelay() const {
  // An override of 0 is valid and removes the wait; only a negative one falls through to the
  // configuration, or to 20 s without one.
  if (delayInterstitialOverride >= 0) return delayInterstitialOverride;
  return Config() ? Config()->InterstitialInterval : 20.0f;
}

void AdsManager::ResetInterstitialDelay() { _delayInterstitialUs = Engine::Clock::ToMicros(GetInterstitialDelay()); }

// ------------------------------------------------------------ interstitials

void AdsManager::InitInterstitial() {
  if (GetInterstitialKey().empty()) return;
  _isEnableInterstitial = true;
  // The first interval counts from here, not from the first request for an ad.
  ResetInterstitialDelay();
  Engine::AdMediation::FullScreenEvents& e = _sdk->interstitial;
  _connections.push_back(e.onLoadFailed.Connect(
      [this](const std::string&, const AdError&) { Invoke("LoadInterstitial", LOAD_RETRY_DELAY); }));
  _connections.push_back(e.onDisplayFailed.Connect(
      [this](const std::string&, const AdError&, const AdInfo&) { OnInterstitialDisplayFailed(); }));
  _connections.push_back(
      e.onDisplayed.Connect([this](const std::string&, const AdInfo&) { OnInterstitialDisplayed(); }));
  _connections.push_back(e.onHidden.Connect([this](const std::string&, const AdInfo&) { OnInterstitialHidden(); }));
  _connections.push_back(e.onClicked.Connect([this](const std::string&, const AdInfo&) {
    // Analytics is looked up when the event arrives, so a service registered after this connection
    // is still found.
    if (AnalyticsManager* a = Analytics()) a->InterstitialClick();
  }));
  _connections.push_back(e.onRevenuePaid.Connect([this](const std::string& unit, const AdInfo& info) {
    if (AnalyticsManager* a = Analytics()) a->AddInterstitialRevenue(OnAdRevenuePaidEvent(unit, info));
  }));
  LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
  if (_sdk) _sdk->LoadInterstitial(GetInterstitialKey());
}

bool AdsManager::IsInterstitial(bool ignoreDelay) const {
  // ignoreDelay waives only the countdown; the opened gate, the enabled format and a loaded ad are
  // still required.
  return _canDisplayInterstitial && _isEnableInterstitial && (_delayInterstitialUs <= 0 || ignoreDelay) &&
         _sdk->IsInterstitialReady(GetInterstitialKey());
}

// True means a show was started or scheduled, not that the ad has appeared. The action then waits
// for the hidden or display-failed event; on false it has already run when this returns.
bool AdsManager::ShowInterstitial(std::function<void()> action, float delay, bool force) {
  const bool r = IsInterstitial(force);
  if (r) {
    // A delay of -1 shows at once without the overlay, 0 shows at once with it, and 1.5 puts the
    // overlay up and shows the ad 1.5 s later.
    SetOverlayActive(delay >= 0);
    PauseMusic();
    // Stored before the show begins, because the display-failed and hidden handlers read it.
    aInterstitial = std::move(action);
    if (delay <= 0)
      ShowInterstitialNow();
    else
      Invoke("_ShowInterstitial", delay);
  } else {
    // Any refusal opens the gate, whatever its cause. The action runs directly and is not stored,
    // so the callback of an earlier show is not replaced.
    _canDisplayInterstitial = true;
    if (action) action();
  }
  return r;
}

void AdsManager::ShowInterstitialNow() {
  if (_sdk) _sdk->ShowInterstitial(GetInterstitialKey());
}

// The time scale is left alone because only the displayed event stops it. The countdown is not
// restarted either, so a failed show does not cost the player's next interval.
void AdsManager::OnInterstitialDisplayFailed() {
  UnPauseMusic();
  SetOverlayActive(false);
  if (aInterstitial) {
    std::function<void()> action = aInterstitial;
    action();
  }
  LoadInterstitial();
}

void AdsManager::OnInterstitialDisplayed() {
  _interstitialVisible = true;
  // Time stops when the ad appears, not when it is requested: a delayed show waits on Invoke,
  // which runs in game time and would stall at scale 0.
  TimeScaleOff();
  if (AnalyticsManager* a = Analytics()) a->InterstitialShow();
  if (TrelvoDataManager* data = Data()) data->IncrementInterstitialsNb();
}

void AdsManager::OnInterstitialHidden() {
  // The visible flag, time scale, music and overlay are all restored before the callback, so the
  // caller's code resumes in a running game.
  _interstitialVisible = false;
  TimeScaleOn();
  LoadInterstitial();
  UnPauseMusic();
  SetOverlayActive(false);
  if (aInterstitial) {
    // A copy: the callback may ask for the next ad, which replaces it.
    std::function<void()> action = aInterstitial;
    action();
  }
  // Restarted after the callback, so a delayInterstitialOverride set there already applies to this
  // countdown.
  ResetInterstitialDelay();
}

// ------------------------------------------------------------ rewarded

void AdsManager::InitRewarded() {
  if (GetRewardedKey().empty()) return;
  _isEnableRewarded = true;
  Engine::AdMediation::FullScreenEvents& e = _sdk->rewarded;
  // The reward event only raises a flag. The caller learns the result when the ad closes, in
  // OnRewardedHidden.
  _connections.push_back(
      _sdk->onRewardReceived.Connect([this](const std::string&, const AdInfo&) { _finishRewarded = true; }));
  _connections.push_back(e.onLoadFailed.Connect(
      [this](const std::string&, const AdError&) { Invoke("LoadRewardedAd", LOAD_RETRY_DELAY); }));
  _connections.push_back(e.onDisplayFailed.Connect(
      [this](const std::string&, const AdError&, const AdInfo&) { OnRewardedDisplayFailed(); }));
  _connections.push_back(e.onDisplayed.Connect([this](const std::string&, const AdInfo&) { OnRewardedDisplayed(); }));
  _connections.push_back(e.onHidden.Connect([this](const std::string&, const AdInfo&) { OnRewardedHidden(); }));
  _connections.push_back(e.onClicked.Connect([this](const std::string&, const AdInfo&) {
    if (AnalyticsManager* a = Analytics()) a->RewardedClick();
  }));
  _connections.push_back(e.onRevenuePaid.Connect([this](const std::string& unit, const AdInfo& info) {
    if (AnalyticsManager* a = Analytics()) a->AddRewardedRevenue(OnAdRevenuePaidEvent(unit, info));
  }));
  LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() {
  if (_sdk) _sdk->LoadRewardedAd(GetRewardedKey());
}

// The flag comes first: it is set only once _sdk exists, so this can be asked before start-up or
// with no ads configured.
bool AdsManager::IsRewardedAdReady() const { return _isEnableRewarded && _sdk->IsRewardedAdReady(GetRewardedKey()); }

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
  if (!action) Engine::Debug::LogError("[Corvane] AdsManager: ShowRewarded without a callback; nobody is told", this);
  // Stored before the readiness check, so an earlier callback is replaced even when no ad can be
  // shown.
  aRewarded = std::move(action);
  const bool r = IsRewardedAdReady();
  if (r) {
    PauseMusic();
    // Cleared for each show, so a reward from the previous ad can't count for this one.
    _finishRewarded = false;
    _sdk->ShowRewardedAd(GetRewardedKey());
  } else if (aRewarded) {
    // With no ad ready the caller hears false before this method returns.
    std::function<void(bool)> callback = aRewarded;
    callback(false);
  }
  return r;
}

void AdsManager::OnRewardedDisplayFailed() {
  UnPauseMusic();
  if (aRewarded) {
    std::function<void(bool)> callback = aRewarded;
    callback(false);
  }
  // The reload comes after the callback, so a new request made inside the callback comes before
  // it.
  LoadRewardedAd();
}

void AdsManager::OnRewardedDisplayed() {
  _rewardedVisible = true;
  TimeScaleOff();
  if (AnalyticsManager* a = Analytics()) a->RewardedShow();
  if (TrelvoDataManager* data = Data()) data->IncrementRewardedsNb();
}

void AdsManager::OnRewardedHidden() {
  _rewardedVisible = false;
  TimeScaleOn();
  LoadRewardedAd();
  UnPauseMusic();
  if (aRewarded) {
    std::function<void(bool)> callback = aRewarded;
    // An ad closed before the reward event reports false; the flag is raised only by that event.
    callback(_finishRewarded);
  }
  if (RewardedResetsDelay()) ResetInterstitialDelay();
}

bool AdsManager::RewardedResetsDelay() const {
  // The override wins over the configuration. If configured on, only False turns the reset off; if
  // configured off or missing, only True turns it on.
  const bool configured = Config() && Config()->rewardedResetDelay;
  if (configured) return rewardedResetDelayOverride != BooleanOverride::False;
  return rewardedResetDelayOverride == BooleanOverride::True;
}

// ------------------------------------------------------------ banner

void AdsManager::InitBanner() {
  SetBannerTransparency();
  // The configuration alone decides the first colour, as the asset intends
  // for the opening frames; an override applies from its next change.
  SetBannerColor(Config() && Config()->TransparentBannerBackground());
  const std::string key = GetBannerKey();
  if (key.empty()) return;
  // Must be set before the HideBanner call below, which otherwise only logs a warning and returns.
  _isEnableBanner = true;
  _sdk->CreateBanner(key, Engine::BannerPosition::BottomCenter);
  _sdk->SetBannerPlacement(key, BANNER_PLACEMENT);
  _connections.push_back(_sdk->banner.onClicked.Connect([this](const std::string&, const AdInfo&) {
    if (AnalyticsManager* a = Analytics()) a->BannerClick();
  }));
  // A banner show is reported for each load event, not for each call that makes the banner
  // visible.
  _connections.push_back(_sdk->banner.onLoaded.Connect([this](const std::string&, const AdInfo&) {
    if (AnalyticsManager* a = Analytics()) a->BannerShow();
  }));
  _connections.push_back(_sdk->banner.onRevenuePaid.Connect([this](const std::string& unit, const AdInfo& info) {
    if (AnalyticsManager* a = Analytics()) a->AddBannerRevenue(OnAdRevenuePaidEvent(unit, info));
  }));
  // Shows the banner and the strip that Awake hid, once the handlers are connected.
  HideBanner(false);
}

void AdsManager::SetBannerTransparencyOverride(BooleanOverride value) {
  _bannerTransparencyOverride = value;
  SetBannerTransparency();
}

void AdsManager::SetBannerTransparency() {
  // The configured value is the starting point and stays in force under NoOverride; True or False
  // replaces it.
  bool transparent = Config() && Config()->TransparentBannerBackground();
  if (_bannerTransparencyOverride == BooleanOverride::True) transparent = true;
  if (_bannerTransparencyOverride == BooleanOverride::False) transparent = false;
  SetBannerColor(transparent);
}

void AdsManager::SetBannerColor(bool transparent) {
  if (iBanner) iBanner->color = transparent ? Engine::Color(0, 0, 0, 0) : Engine::Color(1, 1, 1, 1);
}

void AdsManager::HideBanner(bool hide) {
  if (!_isEnableBanner) {
    TrelvoConfig::LogWarning(NOT_INIT);
    return;
  }
  // Recorded only for an enabled banner, so bannerHidden stays true while there is none.
  _bannerHide = hide;
  if (hide)
    _sdk->HideBanner(GetBannerKey());
  else
    _sdk->ShowBanner(GetBannerKey());
  // The strip follows the banner, so no empty bar remains when the banner is hidden.
  if (iBanner) iBanner->gameObject()->SetActive(!hide);
}

// ------------------------------------------------------------ shared

void AdsManager::TimeScaleOff() {
  // There is one saved value, so each call needs its TimeScaleOn before the next: a second call in
  // a row would save 0, and TimeScaleOn would then leave the game stopped.
  _onDisplayTimeScale = Engine::Time::timeScale();
  Engine::Time::SetTimeScale(0);
}

void AdsManager::TimeScaleOn() { Engine::Time::SetTimeScale(_onDisplayTimeScale); }

void AdsManager::SetOverlayActive(bool active) {
  if (iInterstitial)
    iInterstitial->gameObject()->SetActive(active);
  else if (active)
    Engine::Debug::LogError("[Corvane] AdsManager: iInterstitial is not set in the template; no overlay", this);
}

AdData AdsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) const {
  AdData data;
  data.revenue = static_cast<float>(adInfo.revenue);
  // The country comes from the SDK's configuration, not from the ad, so ads reported under the
  // same configuration carry the same code.
  data.country_code = _sdk ? _sdk->GetConfiguration().countryCode : std::string();
  data.network_name = adInfo.networkName;
  data.network_placement = adInfo.networkPlacement;
  data.placement = adInfo.placement;
  data.ad_unit_id = adUnitId;
  data.creative_id = adInfo.creativeId;
  return data;
}

void AdsManager::DisplayGDPR() {
  Engine::AdMediationConfiguration configuration = _sdk ? _sdk->GetConfiguration() : Engine::AdMediationConfiguration{};
  if (!configuration.isConsentRegion) {
    const std::string url = Config() ? Config()->privacyPolicyUrl : std::string();
    if (url.empty())
      Engine::Debug::LogError("[Corvane] AdsManager: no privacy page address (privacyPolicyUrl) configured", this);
    else
      Engine::Application::OpenURL(url);
    return;
  }
  _sdk->ShowConsentFlowForExistingUser([](bool) {});
}

void AdsManager::PauseMusic() {
  // Without a hub or sound service this does nothing, and the ad goes on with the music untouched.
  if (TrelvoManager* hub = trelvoManager(); hub && hub->soundManager()) hub->soundManager()->PauseMusic();
}

// The sound service resumes only when the player's music switch allows it.
void AdsManager::UnPauseMusic() {
  if (TrelvoManager* hub = trelvoManager(); hub && hub->soundManager()) hub->soundManager()->UnPauseMusic();
}

}  // namespace Trelvo::Corvane
