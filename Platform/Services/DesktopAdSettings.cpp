/*
 * Hands each ad setting to the reflector under a fixed name; the strings are what stored data is
 * matched by, so renaming one cuts it off from values already authored.
 */
#include "Services/DesktopAdSettings.h"

#include "Core/Reflector.h"

namespace Engine {

void DesktopAdSettings::Reflect(Reflector& r) {
  r.Field("initLatency", initLatency);
  r.Field("loadLatency", loadLatency);
  r.Field("fillRate", fillRate);
  r.Field("displayFailureRate", displayFailureRate);
  r.Field("revenuePerImpression", revenuePerImpression);
  r.Field("interstitialDuration", interstitialDuration);
  r.Field("rewardedDuration", rewardedDuration);
  r.Field("bannerRefreshInterval", bannerRefreshInterval);
  r.Field("countryCode", countryCode);
  r.Field("consentRegion", consentRegion);
}

}  // namespace Engine
