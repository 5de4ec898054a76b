#pragma once

#include <string>

namespace Engine {

class Reflector;

// How the desktop ad mediation stand-in behaves. Times are seconds of real
// time: the service runs outside the game, so a frozen time scale does not
// stop it. Authored in the service layer's configuration asset.
struct DesktopAdSettings {
  float initLatency = 0.25f;            // from Initialize to the initialised event
  float loadLatency = 1.0f;             // from a load to its loaded or load-failed event
  float fillRate = 1.0f;                // share of loads that get an ad, 0 to 1
  float displayFailureRate = 0.0f;      // share of shows that fail, 0 to 1
  double revenuePerImpression = 0.002;  // US dollars, every format
  // An interstitial can be closed once this has run down; a rewarded ad
  // grants its reward when its own has. Without a window (headless runs) the
  // ad closes by itself at that moment, so runs stay deterministic.
  float interstitialDuration = 5.0f;
  float rewardedDuration = 10.0f;
  float bannerRefreshInterval = 30.0f;  // a shown banner loads a new ad this often
  std::string countryCode = "US";
  bool consentRegion = false;  // the user is in the consent (GDPR) region

  void Reflect(Reflector& r);
};

}  // namespace Engine
