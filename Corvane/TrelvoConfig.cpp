/*
 * Maps the configuration's members to the names used in its data asset, and adds a device
 * identifier lookup and a warning helper.
 */
#include "TrelvoConfig.h"

#include "App/Application.h"
#include "App/Debug.h"
#include "Core/Reflector.h"

namespace Trelvo::Corvane {

std::string TrelvoConfig::deviceKey() const { return Engine::Application::deviceUniqueIdentifier(); }

// Does not consult activeLogs, so clearing the log categories leaves these warnings in place.
void TrelvoConfig::LogWarning(const std::string& message) { Engine::Debug::LogWarning("[Corvane][CONFIG]" + message); }

// Each string is the asset's name for the setting; changing one without changing the asset leaves
// that member at its default. A new setting needs a line here to be read from the asset.
void TrelvoConfig::Reflect(Engine::Reflector& r) {
  r.Field("gameTrelvoId", gameTrelvoId);
  r.Field("Vibration", Vibration);
  r.Field("SoundEffect", SoundEffect);
  r.Field("SoundMusic", SoundMusic);
  r.Field("ABSamples", ABSamples);
  r.Field("ABDebugLog", ABDebugLog);
  r.Field("UseBanners", UseBanners);
  // The one entry whose name differs from its member, which is private and has a leading
  // underscore.
  r.Field("TransparentBannerBackground", _transparentBannerBackground);
  r.Field("InterstitialInterval", InterstitialInterval);
  r.Field("rewardedResetDelay", rewardedResetDelay);
  // Flags add up in the asset's integer: 3 is CorvaneResourceLoad (1) together with
  // CorvaneRequests (2).
  r.Field("activeLogs", activeLogs);
  r.Field("AndroidInterstitial", AndroidInterstitial);
  r.Field("AndroidRewarded", AndroidRewarded);
  r.Field("AndroidBanner", AndroidBanner);
  r.Field("IosInterstitial", IosInterstitial);
  r.Field("IosRewarded", IosRewarded);
  r.Field("IosBanner", IosBanner);
  r.Field("desktopAds", desktopAds);
  r.Field("ABVersion", ABVersion);
  r.Field("ABForcedSample", ABForcedSample);
  r.Field("UseMmpBackend", UseMmpBackend);
  r.Field("mmpApiKey", mmpApiKey);
  r.Field("NotifAuthorizationAlert", NotifAuthorizationAlert);
  r.Field("NotifAuthorizationBadge", NotifAuthorizationBadge);
  r.Field("NotifAuthorizationSound", NotifAuthorizationSound);
  r.Field("NotificationsAuto", NotificationsAuto);
  r.Field("URL_PROD", URL_PROD);
  r.Field("URL_DEV", URL_DEV);
  r.Field("privacyPolicyUrl", privacyPolicyUrl);
  r.Field("bundleIdentifier", bundleIdentifier);
  r.Field("requestConnectTimeout", requestConnectTimeout);
  r.Field("requestTimeout", requestTimeout);
  r.Field("requestFlushOnExit", requestFlushOnExit);
}

}  // namespace Trelvo::Corvane
