#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Core/Event.h"

namespace Engine {

struct DesktopAdSettings;

// What the mediation service reports once it has initialised.
struct AdMediationConfiguration {
  std::string countryCode;       // two letters, upper case ("US")
  bool isConsentRegion = false;  // the user is where consent must be asked (GDPR)
};

// One ad as the mediation service describes it: the loaded ad in the load
// and display events, the paid impression in the revenue event.
struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  std::string networkPlacement;
  std::string placement;
  std::string creativeId;
  double revenue = 0;  // of this impression, in US dollars; 0 outside revenue events
};

struct AdError {
  int code = 0;
  std::string message;
};

enum class BannerPosition { TopCenter, BottomCenter };

// The ad mediation SDK as the service layer sees it: one interface for the
// platform's SDK on a phone and for DesktopAdMediation, the stand-in on a
// desktop. Calls are made on the main thread, and every event is raised on
// the main thread from the frame, never from inside the call that caused it.
class AdMediation {
 public:
  // The events of one full-screen format (interstitial or rewarded), each
  // with the ad unit it concerns.
  struct FullScreenEvents {
    Event<const std::string&, const AdInfo&> onLoaded;
    Event<const std::string&, const AdError&> onLoadFailed;
    Event<const std::string&, const AdError&, const AdInfo&> onDisplayFailed;
    Event<const std::string&, const AdInfo&> onDisplayed;
    Event<const std::string&, const AdInfo&> onHidden;
    Event<const std::string&, const AdInfo&> onClicked;
    Event<const std::string&, const AdInfo&> onRevenuePaid;
  };
  struct BannerEvents {
    Event<const std::string&, const AdInfo&> onLoaded;
    Event<const std::string&, const AdInfo&> onClicked;
    Event<const std::string&, const AdInfo&> onRevenuePaid;
  };

  virtual ~AdMediation() = default;

  // Raised once, after Initialize.
  Event<const AdMediationConfiguration&> onSdkInitialized;
  FullScreenEvents interstitial;
  FullScreenEvents rewarded;
  // The rewarded ad on screen has granted its reward.
  Event<const std::string&, const AdInfo&> onRewardReceived;
  BannerEvents banner;

  // Upper-camel name of the service behind it ("DesktopMediation").
  virtual std::string Name() const = 0;

  virtual void SetUserId(const std::string& id) = 0;
  virtual void SetVerboseLogging(bool verbose) = 0;
  virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  // The configuration as the service holds it now; default values before it
  // has initialised.
  virtual AdMediationConfiguration GetConfiguration() const = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  // The consent service: shows the consent choices again to a user who has
  // answered them before. `done` gets whether the flow was shown and answered.
  virtual void ShowConsentFlowForExistingUser(std::function<void(bool answered)> done) = 0;
  // The service's own screen of ad units, their load states and its last events.
  virtual void ShowMediationDebugger() = 0;

  // The platform's SDK; on a desktop, the stand-in with these settings.
  static std::unique_ptr<AdMediation> Create(const DesktopAdSettings& settings);
};

}  // namespace Engine
