#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Ref.h"
#include "Services/AdMediation.h"
#include "Services/DesktopAdSettings.h"

namespace Engine {

class DesktopAdScreen;

// Desktop stand-in for the ad mediation SDK. Loads succeed or fail after the
// settings' latency and fill rate (drawn from the engine's random source, so
// a seeded run is the same run); a shown full-screen ad stays up until it is
// closed, through its close button in a window or by itself after its
// duration when the program runs headless; a rewarded ad grants its reward
// once its countdown has run down; a shown banner reloads on its refresh
// interval and is paid per load. Every call and event goes to the trace as
// kind "ads".
//
// It draws through DesktopAdScreen, a persistent UI object it creates at
// Initialize, whose frame tick pumps it: events come out of that tick, on the
// main thread, never from inside the call that caused them. Real time is the
// engine's unscaled clock.
class DesktopAdMediation final : public AdMediation {
 public:
  static constexpr const char* NAME = "DesktopMediation";
  static constexpr const char* NETWORK_NAME = "DesktopNetwork";
  static constexpr const char* SCREEN_NAME = "AdMediation";
  static constexpr int EVENT_LOG_SIZE = 12;
  // A banner that got no ad asks again this much later (seconds).
  static constexpr float BANNER_RETRY_DELAY = 2.0f;

  enum class Format { Interstitial, Rewarded, Banner };
  enum class UnitState { Idle, Loading, Ready, LoadFailed };

  explicit DesktopAdMediation(DesktopAdSettings settings = {});
  ~DesktopAdMediation() override;

  std::string Name() const override { return NAME; }
  void SetUserId(const std::string& id) override;
  void SetVerboseLogging(bool verbose) override;
  void SetExtraParameter(const std::string& key, const std::string& value) override;
  void Initialize() override;
  bool IsInitialized() const override { return _initialized; }
  AdMediationConfiguration GetConfiguration() const override;

  void LoadInterstitial(const std::string& adUnitId) override { Load(Format::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId) override { Show(Format::Interstitial, adUnitId); }
  void LoadRewardedAd(const std::string& adUnitId) override { Load(Format::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId) override { Show(Format::Rewarded, adUnitId); }

  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;

  void ShowConsentFlowForExistingUser(std::function<void(bool answered)> done) override;
  void ShowMediationDebugger() override;

  // Runs what is due at the engine's real clock: scheduled results, the
  // countdown, the reward, the headless close, the banner's refresh.
  void Pump();

  // What the player (or a test) does on the screen.
  // Closes the full-screen ad on screen; ignored while an interstitial's
  // countdown still runs or when nothing is on screen. A test closes early with `force`.
  void Close(bool force = false);
  void ClickAd();
  void ClickBanner();
  void AnswerConsent(bool accept);
  void CloseDebugger();

  // Test controls: the next `count` loads of any format get no ad; the next
  // show of a ready ad fails.
  void FailNextLoads(int count) { _failLoads += count; }
  void FailNextDisplay() { _failDisplay = true; }
  // Closes by itself after its duration (headless), or waits for the close
  // button (a window). Follows the running program unless set.
  void SetClosesByItself(std::optional<bool> value) { _closesByItself = value; }

  // What is on screen and what the debugger lists.
  bool IsShowing() const { return _showing.has_value(); }
  std::optional<Format> showingFormat() const;
  // Seconds left of the countdown of the ad on screen (0 once it has run down).
  float CountdownLeft() const;
  bool CanClose() const;
  bool rewardGranted() const { return _showing && _showing->rewardGranted; }
  bool bannerVisible() const;
  bool bannerCreated() const { return _banner.has_value(); }
  const std::string& bannerPlacement() const;
  bool consentVisible() const { return _consentShown; }
  bool debuggerVisible() const { return _debuggerShown; }
  std::optional<bool> consentAnswer() const { return _consentAnswer; }
  UnitState StateOf(const std::string& adUnitId) const;
  // "format unit state" per unit, the banner last.
  std::vector<std::string> UnitLines() const;
  // The last events, oldest first.
  const std::deque<std::string>& lastEvents() const { return _lastEvents; }
  const DesktopAdSettings& settings() const { return _settings; }
  const std::string& userId() const { return _userId; }
  bool verbose() const { return _verbose; }
  // "" when never set.
  std::string ExtraParameter(const std::string& key) const;
  DesktopAdScreen* screen() const;

  static const char* FormatName(Format format);
  static const char* StateName(UnitState state);

 private:
  struct Unit {
    Format format = Format::Interstitial;
    UnitState state = UnitState::Idle;
    AdInfo ad;
  };
  struct Showing {
    Format format;
    AdInfo ad;
    int64_t startUs = 0;
    bool rewardGranted = false;
    bool closing = false;
  };
  struct Banner {
    std::string adUnitId;
    std::string placement;
    BannerPosition position = BannerPosition::BottomCenter;
    bool shown = false;
    bool loading = false;
    bool loaded = false;
    int64_t nextLoadUs = 0;
    AdInfo ad;
  };
  struct Task {
    int64_t dueUs;
    int64_t seq;
    std::function<void()> run;
  };

  void Load(Format format, const std::string& adUnitId);
  void Show(Format format, const std::string& adUnitId);
  void FinishLoad(Format format, const std::string& adUnitId);
  void LoadBanner();
  void Hide();
  FullScreenEvents& EventsOf(Format format);
  bool Ready(Format format, const std::string& adUnitId) const;
  bool Fills();
  bool Draw(float rate);
  AdInfo NewAd(Format format, const std::string& adUnitId);
  bool ClosesByItself() const;
  float DurationOf(Format format) const;

  void After(float seconds, std::function<void()> run);
  void Call(const std::string& name, const std::string& unit = {});
  // Trace, debugger list and verbose log of an event, before it is raised.
  void Note(const std::string& name, const std::string& unit, const std::string& detail = {});
  void Warn(const std::string& message) const;
  void EnsureScreen();
  static int64_t NowUs();

  DesktopAdSettings _settings;
  std::string _userId;
  bool _verbose = false;
  bool _logsDisabled = false;
  std::map<std::string, std::string> _extras;
  bool _initializing = false;
  bool _initialized = false;
  AdMediationConfiguration _configuration;
  std::map<std::string, Unit> _units;
  std::optional<Showing> _showing;
  std::optional<Banner> _banner;
  std::function<void(bool)> _consentDone;
  bool _consentShown = false;
  std::optional<bool> _consentAnswer;
  bool _debuggerShown = false;
  std::vector<Task> _tasks;
  int64_t _seq = 0;
  int _creatives = 0;
  int _failLoads = 0;
  bool _failDisplay = false;
  std::optional<bool> _closesByItself;
  std::deque<std::string> _lastEvents;
  Ref<DesktopAdScreen> _screen;
  // The screen checks this before it pumps: the SDK may go first.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Engine
