#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Resources/DataAsset.h"
#include "Services/DesktopAdSettings.h"
#include "TrelvoLogCategories.h"
#include "TrelvoNotification.h"

namespace Trelvo::Corvane {

// The service layer's configuration, authored as the data asset
// "TrelvoConfigData". Field names are the asset's; the defaults below are
// what a freshly constructed object holds, and the asset sets only what it
// names. Addresses and keys are settings here, never constants in code.
class TrelvoConfig : public Engine::DataAsset {
 public:
  static constexpr const char* VERSION = "2.6.0";
  static constexpr const char* RESOURCE_PATH = "TrelvoConfigData";

  std::string gameTrelvoId;
  bool Vibration = false;
  bool SoundEffect = false;
  bool SoundMusic = false;
  std::vector<std::string> ABSamples;
  bool ABDebugLog = true;
  bool UseBanners = true;
  float InterstitialInterval = 20.0f;
  bool rewardedResetDelay = false;
  TrelvoLogCategories activeLogs = TrelvoLogCategories::None;  // flags, as an integer in the asset
  std::string AndroidInterstitial;
  std::string AndroidRewarded;
  std::string AndroidBanner;
  std::string IosInterstitial;
  std::string IosRewarded;
  std::string IosBanner;
  // How the desktop stand-in of the ad mediation SDK behaves; the SDK of a
  // phone ignores it.
  Engine::DesktopAdSettings desktopAds;

  unsigned ABVersion = 1;
  std::string ABForcedSample;

  bool UseMmpBackend = true;
  std::string mmpApiKey;  // the attribution SDK's key

  bool NotifAuthorizationAlert = true;
  bool NotifAuthorizationBadge = true;
  bool NotifAuthorizationSound = true;
  std::vector<TrelvoNotification> NotificationsAuto;

  // The games API: secure base address, and a local development server; both
  // end with the path segment "/v".
  std::string URL_PROD;
  std::string URL_DEV;
  std::string privacyPolicyUrl;
  std::string bundleIdentifier;  // the application's package identifier
  // Every request ends with its callback within these limits.
  float requestConnectTimeout = 10.0f;
  float requestTimeout = 30.0f;
  // How long the last requests (the session posted at quit) may still take
  // when the service layer shuts down.
  float requestFlushOnExit = 2.0f;

  bool TransparentBannerBackground() const { return _transparentBannerBackground; }
  void SetTransparentBannerBackground(bool value) { _transparentBannerBackground = value; }

  // The platform's identifier of this device.
  std::string deviceKey() const;
  bool IsLogActive(TrelvoLogCategories category) const { return HasFlag(activeLogs, category); }

  // "[Corvane][CONFIG]" + message at warning level, in every build.
  static void LogWarning(const std::string& message);

  void Reflect(Engine::Reflector& r) override;

 private:
  bool _transparentBannerBackground = false;
};

}  // namespace Trelvo::Corvane
