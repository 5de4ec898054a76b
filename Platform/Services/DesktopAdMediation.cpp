/*
 * Simulates an ad mediation service with timers, configurable fill and failure rates, and one
 * full-screen ad and one banner at a time. Calls change the state at once and queue the resulting
 * events as timed tasks. Pump has to run regularly: it runs the tasks that are due, then grants
 * rewards, closes ads that close by themselves and starts banner loads. Events are therefore
 * raised from Pump and not from inside the call that caused them. A full-screen unit goes from
 * idle through loading to ready or failed, and showing it makes it idle again.
 */
#include "Services/DesktopAdMediation.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "App/Application.h"
#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "App/Random.h"
#include "App/Trace.h"
#include "Core/GameObject.h"
#include "Services/DesktopAdScreen.h"
#include "Time/Time.h"

namespace Engine {

namespace {
constexpr int NO_FILL = 204;
constexpr int NOT_INITIALISED = -5;
constexpr int DISPLAY_FAILED = -1;
constexpr int ALREADY_SHOWING = -23;
constexpr int NOT_READY = -24;
}  // namespace

std::unique_ptr<AdMediation> AdMediation::Create(const DesktopAdSettings& settings) {
  return std::make_unique<DesktopAdMediation>(settings);
}

DesktopAdMediation::DesktopAdMediation(DesktopAdSettings settings) : _settings(std::move(settings)) {}

// The screen sees `_alive` expire and removes itself on its next tick; the
// engine may already be shutting down here, so nothing is destroyed from
// this destructor.
DesktopAdMediation::~DesktopAdMediation() = default;

const char* DesktopAdMediation::FormatName(Format format) {
  switch (format) {
    case Format::Interstitial: return "Interstitial";
    case Format::Rewarded: return "Rewarded";
    case Format::Banner: return "Banner";
  }
  return "";
}

const char* DesktopAdMediation::StateName(UnitState state) {
  switch (state) {
    case UnitState::Idle: return "not loaded";
    case UnitState::Loading: return "loading";
    case UnitState::Ready: return "ready";
    case UnitState::LoadFailed: return "load failed";
  }
  return "";
}

int64_t DesktopAdMediation::NowUs() { return Time::NowUs(TimeKind::Real); }

// Even a delay of zero waits for the next Pump, and negative delays count as zero. The sequence
// number keeps tasks due at the same microsecond in the order they were queued.
void DesktopAdMediation::After(float seconds, std::function<void()> run) {
  int64_t delay = Clock::ToMicros(std::max(0.0f, seconds));
  _tasks.push_back(Task{Clock::After(NowUs(), delay), ++_seq, std::move(run)});
}

void DesktopAdMediation::Call(const std::string& name, const std::string& unit) {
  nlohmann::ordered_json fields{{"call", name}};
  if (!unit.empty()) fields["unit"] = unit;
  Trace::Write("ads", fields);
  if (_verbose && !_logsDisabled) Debug::Log(fmt::format("[{}] {} {}", NAME, name, unit));
}

// Callers note an event before raising it, so the trace shows it ahead of whatever its handlers do
// in response. The trace is written even when logging is off.
void DesktopAdMediation::Note(const std::string& name, const std::string& unit, const std::string& detail) {
  nlohmann::ordered_json fields{{"event", name}};
  if (!unit.empty()) fields["unit"] = unit;
  if (!detail.empty()) fields["detail"] = detail;
  Trace::Write("ads", fields);
  std::string line = fmt::format("{:.2f}s {} {}", Clock::ToSeconds(NowUs()), name, unit);
  if (!detail.empty()) line += " (" + detail + ")";
  _lastEvents.push_back(line);
  while (_lastEvents.size() > EVENT_LOG_SIZE) _lastEvents.pop_front();
  if (_verbose && !_logsDisabled) Debug::Log(fmt::format("[{}] {}", NAME, line));
}

// Unlike calls and events, warnings do not depend on the verbose setting; only disable_all_logs
// silences them.
void DesktopAdMediation::Warn(const std::string& message) const {
  if (!_logsDisabled) Debug::LogWarning(fmt::format("[{}] {}", NAME, message));
}

void DesktopAdMediation::SetUserId(const std::string& id) {
  Call("SetUserId");
  _userId = id;
}

void DesktopAdMediation::SetVerboseLogging(bool verbose) {
  _verbose = verbose;
  Trace::Write("ads", {{"call", "SetVerboseLogging"}, {"value", verbose}});
}

void DesktopAdMediation::SetExtraParameter(const std::string& key, const std::string& value) {
  Trace::Write("ads", {{"call", "SetExtraParameter"}, {"key", key}, {"value", value}});
  _extras[key] = value;
  // Only the exact text "true" silences the log; setting the key to another value turns it back
  // on.
  if (key == "disable_all_logs") _logsDisabled = value == "true";
}

std::string DesktopAdMediation::ExtraParameter(const std::string& key) const {
  auto it = _extras.find(key);
  return it == _extras.end() ? std::string() : it->second;
}

void DesktopAdMediation::Initialize() {
  Call("Initialize");
  // A repeated call does nothing, whether the first is still pending or done, so onSdkInitialized
  // is raised at most once.
  if (_initializing || _initialized) return;
  _initializing = true;
  EnsureScreen();
  After(_settings.initLatency, [this] {
    // The state is complete before the event is raised, so a handler can load ads or read the
    // configuration right away.
    _initializing = false;
    _initialized = true;
    _configuration = AdMediationConfiguration{_settings.countryCode, _settings.consentRegion};
    Note("SdkInitialized", {}, _configuration.countryCode);
    onSdkInitialized.Invoke(_configuration);
  });
}

AdMediationConfiguration DesktopAdMediation::GetConfiguration() const {
  return _initialized ? _configuration : AdMediationConfiguration{};
}

DesktopAdScreen* DesktopAdMediation::screen() const { return _screen.Get(); }

void DesktopAdMediation::EnsureScreen() {
  // Without an engine loop no screen is made; the later calls that need one try again.
  if (_screen || !EngineLoop::Current()) return;
  _screen = DesktopAdScreen::Create(*this, _alive);
}

// Every format but Rewarded gets the interstitial events, so banner code must raise its events on
// `banner` directly.
AdMediation::FullScreenEvents& DesktopAdMediation::EventsOf(Format format) {
  return format == Format::Rewarded ? rewarded : interstitial;
}

// The format has to match too: a unit loaded as rewarded is not ready as an interstitial. Looking
// up with find keeps a mere query from adding the unit to the list.
bool DesktopAdMediation::Ready(Format format, const std::string& adUnitId) const {
  auto it = _units.find(adUnitId);
  return it != _units.end() && it->second.format == format && it->second.state == UnitState::Ready;
}

bool DesktopAdMediation::IsInterstitialReady(const std::string& adUnitId) const {
  return Ready(Format::Interstitial, adUnitId);
}

bool DesktopAdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
  return Ready(Format::Rewarded, adUnitId);
}

DesktopAdMediation::UnitState DesktopAdMediation::StateOf(const std::string& adUnitId) const {
  auto it = _units.find(adUnitId);
  return it == _units.end() ? UnitState::Idle : it->second.state;
}

bool DesktopAdMediation::Draw(float rate) {
  // A certain outcome draws nothing, so the game's own sequence of random
  // numbers is untouched by a stand-in configured to always (or never) fill.
  if (rate >= 1.0f) return true;
  if (rate <= 0.0f) return false;
  return Random::Current().value() < rate;
}

bool DesktopAdMediation::Fills() {
  // Forced failures are used up first, one per finished load, and draw no random number.
  // Full-screen and banner loads share the counter, so whichever finishes next takes the failure.
  if (_failLoads > 0) {
    --_failLoads;
    return false;
  }
  return Draw(_settings.fillRate);
}

// Revenue stays 0 here; only the copy sent with the revenue event carries an amount. A banner's
// placement is read at this moment, so a later change shows up with the next ad loaded.
AdInfo DesktopAdMediation::NewAd(Format format, const std::string& adUnitId) {
  AdInfo ad;
  ad.adUnitId = adUnitId;
  ad.networkName = NETWORK_NAME;
  ad.networkPlacement = fmt::format("desktop-{}", FormatName(format));
  ad.creativeId = fmt::format("creative-{}", ++_creatives);
  if (format == Format::Banner && _banner) ad.placement = _banner->placement;
  return ad;
}

void DesktopAdMediation::Load(Format format, const std::string& adUnitId) {
  Call(fmt::format("Load{}", FormatName(format)), adUnitId);
  if (!_initialized) {
    Warn("load before the SDK has initialised: " + adUnitId);
    // The failure is queued like any other result, so the caller gets its event after Load has
    // returned. The unit is not recorded.
    After(0, [this, format, adUnitId] {
      AdError error{NOT_INITIALISED, "The SDK is not initialised"};
      Note(fmt::format("{}LoadFailed", FormatName(format)), adUnitId, error.message);
      EventsOf(format).onLoadFailed.Invoke(adUnitId, error);
    });
    return;
  }
  Unit& unit = _units[adUnitId];
  // A load that is under way or already done is not repeated, and this call raises no event of its
  // own.
  if (unit.state == UnitState::Loading || unit.state == UnitState::Ready) return;
  unit.format = format;
  unit.state = UnitState::Loading;
  After(_settings.loadLatency, [this, format, adUnitId] { FinishLoad(format, adUnitId); });
}

void DesktopAdMediation::FinishLoad(Format format, const std::string& adUnitId) {
  Unit& unit = _units[adUnitId];
  if (unit.state != UnitState::Loading) return;
  if (!Fills()) {
    // The state changes before the event, so a handler may call Load again at once without being
    // turned away as still loading.
    unit.state = UnitState::LoadFailed;
    AdError error{NO_FILL, "No fill"};
    Note(fmt::format("{}LoadFailed", FormatName(format)), adUnitId, error.message);
    EventsOf(format).onLoadFailed.Invoke(adUnitId, error);
    return;
  }
  // Set before onLoaded, so a handler can show the ad straight from the event.
  unit.state = UnitState::Ready;
  unit.ad = NewAd(format, adUnitId);
  Note(fmt::format("{}Loaded", FormatName(format)), adUnitId);
  EventsOf(format).onLoaded.Invoke(adUnitId, unit.ad);
}

void DesktopAdMediation::Show(Format format, const std::string& adUnitId) {
  Call(fmt::format("Show{}", FormatName(format)), adUnitId);
  // Takes copies of the error and the ad, because the queued task runs after Show has returned.
  auto fail = [this, format, adUnitId](AdError error, AdInfo ad) {
    After(0, [this, format, adUnitId, error, ad] {
      Note(fmt::format("{}DisplayFailed", FormatName(format)), adUnitId, error.message);
      EventsOf(format).onDisplayFailed.Invoke(adUnitId, error, ad);
    });
  };
  // With no ad to describe, the failure event carries just the unit id.
  AdInfo unknown;
  unknown.adUnitId = adUnitId;
  if (_showing) {
    Warn("show while another ad is on screen: " + adUnitId);
    fail(AdError{ALREADY_SHOWING, "Another ad is already showing"}, unknown);
    return;
  }
  if (!Ready(format, adUnitId)) {
    Warn("show without a loaded ad: " + adUnitId);
    fail(AdError{NOT_READY, "No ad is ready for this unit"}, unknown);
    return;
  }
  Unit& unit = _units[adUnitId];
  unit.state = UnitState::Idle;  // a shown ad is used up, whether it shows or not
  // A forced failure short-circuits the draw, so it uses no random number. The flag is spent by
  // the first show that gets this far; shows refused above leave it set.
  bool failed = _failDisplay || Draw(_settings.displayFailureRate);
  _failDisplay = false;
  if (failed) {
    fail(AdError{DISPLAY_FAILED, "The ad could not be shown"}, unit.ad);
    return;
  }
  // Set now and not with onDisplayed, so a second show before the next Pump is already refused.
  // The countdown also starts here.
  _showing = Showing{format, unit.ad, NowUs(), false, false};
  AdInfo paid = unit.ad;
  paid.revenue = _settings.revenuePerImpression;
  // The task holds its own copies, so loading the unit again cannot change what these events
  // report.
  After(0, [this, format, adUnitId, shown = unit.ad, paid] {
    Note(fmt::format("{}Displayed", FormatName(format)), adUnitId);
    EventsOf(format).onDisplayed.Invoke(adUnitId, shown);
    Note(fmt::format("{}RevenuePaid", FormatName(format)), adUnitId, fmt::format("{}", paid.revenue));
    EventsOf(format).onRevenuePaid.Invoke(adUnitId, paid);
  });
}

float DesktopAdMediation::DurationOf(Format format) const {
  return format == Format::Rewarded ? _settings.rewardedDuration : _settings.interstitialDuration;
}

std::optional<DesktopAdMediation::Format> DesktopAdMediation::showingFormat() const {
  if (!_showing) return std::nullopt;
  return _showing->format;
}

// Seconds until the ad has run its length, never below zero. A 5 s ad started at 10 s has 3 s left
// at 12 s and 0 from 15 s on.
float DesktopAdMediation::CountdownLeft() const {
  if (!_showing) return 0;
  int64_t end = Clock::After(_showing->startUs, Clock::ToMicros(DurationOf(_showing->format)));
  return static_cast<float>(Clock::ToSeconds(std::max<int64_t>(0, end - NowUs())));
}

bool DesktopAdMediation::CanClose() const {
  if (!_showing || _showing->closing) return false;
  // Closing a rewarded ad early is the player's right; it only costs the reward.
  return _showing->format == Format::Rewarded || CountdownLeft() <= 0;
}

// An explicit choice wins; without one, ads close by themselves only in a headless run, where no
// player can close them.
bool DesktopAdMediation::ClosesByItself() const { return _closesByItself.value_or(Application::isHeadless()); }

void DesktopAdMediation::Close(bool force) {
  Call("Close", _showing ? _showing->ad.adUnitId : std::string());
  if (!_showing || _showing->closing) return;
  // `force` skips the countdown, but an ad that is already closing is left alone either way.
  if (!force && !CanClose()) return;
  Hide();
}

// Needs an ad on screen. `closing` blocks further clicks, closes and the reward at once, while
// _showing stays set until the queued task, so new shows are refused until then.
void DesktopAdMediation::Hide() {
  _showing->closing = true;
  After(0, [this] {
    if (!_showing) return;
    Showing closed = *_showing;
    // Cleared before onHidden is raised, so a handler can show the next ad from it. The copy above
    // keeps the details for the event.
    _showing.reset();
    Note(fmt::format("{}Hidden", FormatName(closed.format)), closed.ad.adUnitId);
    EventsOf(closed.format).onHidden.Invoke(closed.ad.adUnitId, closed.ad);
  });
}

void DesktopAdMediation::ClickAd() {
  if (!_showing || _showing->closing) return;
  Format format = _showing->format;
  AdInfo ad = _showing->ad;
  Call("ClickAd", ad.adUnitId);
  After(0, [this, format, ad] {
    Note(fmt::format("{}Clicked", FormatName(format)), ad.adUnitId);
    EventsOf(format).onClicked.Invoke(ad.adUnitId, ad);
  });
}

void DesktopAdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  Call("CreateBanner", adUnitId);
  // There is one banner at a time: creating another replaces it, placement included.
  _banner = Banner{};
  _banner->adUnitId = adUnitId;
  _banner->position = position;
  EnsureScreen();
}

void DesktopAdMediation::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
  Call("SetBannerPlacement", adUnitId);
  if (_banner && _banner->adUnitId == adUnitId) _banner->placement = placement;
}

void DesktopAdMediation::ShowBanner(const std::string& adUnitId) {
  Call("ShowBanner", adUnitId);
  if (!_banner || _banner->adUnitId != adUnitId) {
    Warn("show of a banner that was not created: " + adUnitId);
    return;
  }
  // Only marks the banner as wanted. Pump starts the load once the SDK is initialised, so this may
  // be called before that.
  _banner->shown = true;
}

void DesktopAdMediation::HideBanner(const std::string& adUnitId) {
  Call("HideBanner", adUnitId);
  // The loaded ad is kept, so showing the banner again brings it back at once; Pump starts no
  // loads while it is hidden.
  if (_banner && _banner->adUnitId == adUnitId) _banner->shown = false;
}

// `loaded` stays set after the first fill, so the old ad remains visible during a refresh and
// after one that fails.
bool DesktopAdMediation::bannerVisible() const { return _banner && _banner->shown && _banner->loaded; }

const std::string& DesktopAdMediation::bannerPlacement() const {
  static const std::string none;
  return _banner ? _banner->placement : none;
}

void DesktopAdMediation::LoadBanner() {
  // Keeps Pump from starting another load on each frame until this one finishes.
  _banner->loading = true;
  After(_settings.loadLatency, [this] {
    if (!_banner) return;
    _banner->loading = false;
    const std::string unit = _banner->adUnitId;
    if (!Fills()) {
      // The wait counts from the end of the load, here and after a fill. With a latency of 0.5 s
      // and a refresh interval of 10 s, ads arrive about 10.5 s apart.
      _banner->nextLoadUs = Clock::After(NowUs(), Clock::ToMicros(BANNER_RETRY_DELAY));
      // Banners have no load-failed event, so a failure appears only in the trace and the event
      // log.
      Note("BannerLoadFailed", unit, "No fill");
      return;
    }
    _banner->nextLoadUs = Clock::After(NowUs(), Clock::ToMicros(_settings.bannerRefreshInterval));
    _banner->loaded = true;
    _banner->ad = NewAd(Format::Banner, unit);
    AdInfo loaded = _banner->ad;
    Note("BannerLoaded", unit);
    banner.onLoaded.Invoke(unit, loaded);
    // The handler may have hidden or replaced the banner, and it may have been hidden while
    // loading. An impression is paid only if a banner is shown now.
    if (!_banner || !_banner->shown) return;
    AdInfo paid = loaded;
    paid.revenue = _settings.revenuePerImpression;
    Note("BannerRevenuePaid", unit, fmt::format("{}", paid.revenue));
    banner.onRevenuePaid.Invoke(unit, paid);
  });
}

void DesktopAdMediation::ClickBanner() {
  if (!bannerVisible()) return;
  AdInfo ad = _banner->ad;
  Call("ClickBanner", ad.adUnitId);
  After(0, [this, ad] {
    Note("BannerClicked", ad.adUnitId);
    banner.onClicked.Invoke(ad.adUnitId, ad);
  });
}

void DesktopAdMediation::ShowConsentFlowForExistingUser(std::function<void(bool answered)> done) {
  Call("ShowConsentFlowForExistingUser");
  // One flow at a time: a second request is answered false on the next Pump, and the first keeps
  // its callback.
  if (_consentShown) {
    if (done) After(0, [done] { done(false); });
    return;
  }
  EnsureScreen();
  _consentShown = true;
  _consentDone = std::move(done);
}

void DesktopAdMediation::AnswerConsent(bool accept) {
  if (!_consentShown) return;
  Call(accept ? "AcceptConsent" : "DeclineConsent");
  _consentShown = false;
  _consentAnswer = accept;
  // The callback is taken out and the flow marked closed before it runs, so it may open the flow
  // again. The explicit null is needed because a moved-from function has an unspecified value.
  std::function<void(bool)> done = std::move(_consentDone);
  _consentDone = nullptr;
  After(0, [this, done, accept] {
    Note("ConsentFlowCompleted", {}, accept ? "accepted" : "declined");
    if (done) done(true);
  });
}

void DesktopAdMediation::ShowMediationDebugger() {
  Call("ShowMediationDebugger");
  EnsureScreen();
  _debuggerShown = true;
}

void DesktopAdMediation::CloseDebugger() {
  if (_debuggerShown) Call("CloseMediationDebugger");
  _debuggerShown = false;
}

std::vector<std::string> DesktopAdMediation::UnitLines() const {
  std::vector<std::string> lines;
  for (const auto& [id, unit] : _units) {
    const char* state = StateName(unit.state);
    // Showing an ad already set its unit back to idle, so the stored state would read "not loaded"
    // while the ad is visible.
    if (_showing && _showing->ad.adUnitId == id) state = "on screen";
    lines.push_back(fmt::format("{}  {}  {}", FormatName(unit.format), id, state));
  }
  if (_banner) {
    // Loading comes first, so a banner being refreshed reads "loading" even while its previous ad
    // is visible.
    const char* state = _banner->loading ? "loading" : _banner->loaded ? "loaded" : "not loaded";
    lines.push_back(fmt::format("Banner  {}  {}{}", _banner->adUnitId, state, _banner->shown ? ", shown" : ", hidden"));
  }
  return lines;
}

void DesktopAdMediation::Pump() {
  const int64_t now = NowUs();
  // What is due now, in the order it was scheduled; what these runs
  // schedule waits for the next pump. Most frames nothing is due.
  if (std::any_of(_tasks.begin(), _tasks.end(), [now](const Task& t) { return t.dueUs <= now; })) {
    std::vector<Task> due;
    // Tasks that must wait move to the front and the due ones to the back. The due ones leave
    // _tasks before they run, because a task may call After, which appends to that vector.
    auto split = std::stable_partition(_tasks.begin(), _tasks.end(), [now](const Task& t) { return t.dueUs > now; });
    std::move(split, _tasks.end(), std::back_inserter(due));
    _tasks.erase(split, _tasks.end());
    // Earliest due time first, then queue order: tasks 1, 2 and 3 due at 30, 10 and 10 run as 2,
    // 3, 1.
    std::sort(due.begin(), due.end(),
              [](const Task& a, const Task& b) { return a.dueUs != b.dueUs ? a.dueUs < b.dueUs : a.seq < b.seq; });
    for (Task& task : due) task.run();
  }

  // Looked at after the tasks, since one of them may just have hidden the ad. A closing ad is
  // skipped, so a rewarded ad closed before its countdown ends grants nothing.
  if (_showing && !_showing->closing) {
    bool runDown = CountdownLeft() <= 0;
    if (_showing->format == Format::Rewarded && runDown && !_showing->rewardGranted) {
      // Set before the event, so the reward is granted once per ad however many frames it stays
      // open afterwards.
      _showing->rewardGranted = true;
      AdInfo ad = _showing->ad;
      Note("RewardedRewardReceived", ad.adUnitId);
      onRewardReceived.Invoke(ad.adUnitId, ad);
    }
    // Checked again because the reward handler may have closed the ad, and a second Hide would
    // queue a second task. Hide only queues onHidden, so the reward comes before it.
    if (_showing && !_showing->closing && runDown && ClosesByItself()) Hide();
  }
  if (_banner && _banner->shown && !_banner->loading && _initialized && now >= _banner->nextLoadUs) LoadBanner();
}

}  // namespace Engine
