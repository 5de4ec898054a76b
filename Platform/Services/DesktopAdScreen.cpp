/*
 * Builds the ad UI once in code, then on each frame tick pumps the SDK and copies its state onto
 * the widgets. Input runs the other way: a press calls straight into the SDK, and the next Sync
 * shows what changed. The widgets hold no ad state of their own, so what is visible follows from
 * the SDK's answers alone. The SDK is kept as a plain pointer beside a weak token, and both ticks
 * and presses reach it through Sdk(), which gives null once the token has expired.
 */
#include "Services/DesktopAdScreen.h"

#include <cmath>

#include <fmt/format.h>

#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Services/DesktopAdMediation.h"
#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/CanvasScaler.h"
#include "UI/Image.h"
#include "UI/RectTransform.h"
#include "UI/Text.h"

namespace Engine {

namespace {

// The layout is authored for a phone's 360 x 640 points.
constexpr Vector2 REFERENCE{360, 640};
constexpr Color INK{0.11f, 0.11f, 0.12f, 1};
constexpr Color PAPER{1.0f, 0.99f, 0.97f, 1};
constexpr Color MUTED{0.45f, 0.45f, 0.47f, 1};
constexpr Color TEAL{0.16f, 0.62f, 0.56f, 1};
constexpr Color CORAL{0.91f, 0.44f, 0.32f, 1};
constexpr Color NAVY{0.15f, 0.27f, 0.33f, 1};

// With equal anchors `size` is the rect's own size and `position` is measured from that anchor
// point. With anchors apart, `size` is added to the span between them, which is why Stretch passes
// zero.
GameObject* Node(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                 Vector2 size) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent ? parent->transform() : nullptr);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return go;
}

GameObject* Stretch(GameObject* parent, const std::string& name) {
  return Node(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

GameObject* Centered(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
                     Vector2 anchor = {0.5f, 0.5f}) {
  return Node(parent, name, anchor, anchor, position, size);
}

// A backdrop keeps `blocksPointer` on to hold presses back from what lies beneath it; pure
// decoration turns it off.
Image* Fill(GameObject* go, Color color, bool blocksPointer = true) {
  auto* image = go->AddComponent<Image>();
  image->color = color;
  image->raycastTarget = blocksPointer;
  return image;
}

// Labels are never raycast targets: a button's label is stretched over the whole button, and the
// press has to land on the button's own image.
Text* Label(GameObject* go, const std::string& text, int size, Color color, TextAnchor alignment, bool bold = false) {
  auto* label = go->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = alignment;
  label->fontStyle = bold ? Text::FontStyle::Bold : Text::FontStyle::Normal;
  label->raycastTarget = false;
  return label;
}

// Sync calls this every frame, so it acts only on a change; an empty reference is skipped.
void SetActive(const Ref<GameObject>& go, bool active) {
  if (go && go->activeSelf() != active) go->SetActive(active);
}

// Assigns only a differing string, so a countdown label that is synced every frame is written
// about once a second.
void SetText(const Ref<Text>& label, const std::string& text) {
  if (label && label->text != text) label->text = text;
}

}  // namespace

// Gives null when no engine is running, so callers must allow for having no screen.
DesktopAdScreen* DesktopAdScreen::Create(DesktopAdMediation& sdk, std::weak_ptr<bool> alive) {
  EngineLoop* engine = EngineLoop::Current();
  if (!engine) return nullptr;
  GameObject* root = GameObject::CreateWith<RectTransform>(DesktopAdMediation::SCREEN_NAME);
  engine->scenes().DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = SORTING_ORDER;
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = REFERENCE;
  // Weighs width and height equally; a 720 x 1280 window is twice the reference on both axes, so
  // it scales by 2.
  scaler->matchWidthOrHeight = 0.5f;
  auto* screen = root->AddComponent<DesktopAdScreen>();
  // Pointer and token must be in place before Sync below: without them it returns early and the
  // freshly built panels would not be hidden.
  screen->_sdk = &sdk;
  screen->_alive = std::move(alive);
  screen->Build();
  screen->Sync();
  return screen;
}

// An expired token means the pointer may dangle, so it is not handed out. The result is only good
// until code runs that can end the SDK; ask again after that, as Update does.
DesktopAdMediation* DesktopAdScreen::Sdk() const { return _alive.expired() ? nullptr : _sdk; }

// `onClick` is a plain function pointer and can capture nothing; the SDK is looked up at the
// moment of the press and passed in, so a press after the SDK has gone does nothing.
Button* DesktopAdScreen::MakeButton(GameObject* go, const std::string& label, void (*onClick)(DesktopAdMediation&)) {
  auto* button = go->AddComponent<Button>();
  GameObject* text = Stretch(go, "Label");
  Label(text, label, 16, Color::White(), TextAnchor::MiddleCenter, true);
  _clicks.push_back(button->onClick.Connect([this, onClick] {
    if (DesktopAdMediation* sdk = Sdk()) onClick(*sdk);
  }));
  return button;
}

// The order is the stacking order: later siblings draw over earlier ones, so the banner lies under
// the full-screen ad and the debugger covers the rest.
void DesktopAdScreen::Build() {
  GameObject* root = gameObject();
  BuildBanner(root);
  BuildFullScreen(root);
  BuildConsent(root);
  BuildDebugger(root);
}

// One card serves both full-screen formats. Title, body and countdown start empty, and
// SyncFullScreen fills them for the format on show.
void DesktopAdScreen::BuildFullScreen(GameObject* root) {
  GameObject* backdrop = Stretch(root, "FullScreen");
  Fill(backdrop, Color(0, 0, 0, 0.78f));  // takes every press meant for the game below
  _fullScreen = backdrop;
  GameObject* card = Centered(backdrop, "Card", {0, 0}, {300, 470});
  Fill(card, PAPER);

  Label(Node(card, "tSponsor", {0, 1}, {0, 1}, {110, -24}, {190, 24}),
        fmt::format("Ad · {}", DesktopAdMediation::NETWORK_NAME), 12, MUTED, TextAnchor::MiddleLeft);
  // The right edge ends 45 points inside the card (100 - 110 / 2) and the close button starts at
  // 40 (24 + 32 / 2), so the two stay apart when both are visible.
  _tCountdown =
      Label(Node(card, "tCountdown", {1, 1}, {1, 1}, {-100, -24}, {110, 24}), "", 12, MUTED, TextAnchor::MiddleRight);
  GameObject* close = Node(card, "bClose", {1, 1}, {1, 1}, {-24, -24}, {32, 32});
  Fill(close, INK);
  // Called without `force`, so the SDK still decides whether the ad may close; hiding the button
  // in SyncFullScreen is only the visible half of that rule.
  MakeButton(close, "X", [](DesktopAdMediation& sdk) { sdk.Close(); });
  _bClose = close;

  GameObject* art = Node(card, "iArt", {0.5f, 1}, {0.5f, 1}, {0, -160}, {268, 200});
  Fill(art, TEAL, false);
  Label(Stretch(art, "tArt"), "TEST AD", 40, Color::White(), TextAnchor::MiddleCenter, true);
  _tTitle = Label(Node(card, "tTitle", {0.5f, 1}, {0.5f, 1}, {0, -292}, {270, 34}), "", 20, INK,
                  TextAnchor::MiddleCenter, true);
  _tBody =
      Label(Node(card, "tBody", {0.5f, 1}, {0.5f, 1}, {0, -340}, {270, 52}), "", 12, MUTED, TextAnchor::UpperCenter);

  GameObject* cta = Node(card, "bLearnMore", {0.5f, 0}, {0.5f, 0}, {0, 44}, {240, 48});
  Fill(cta, CORAL);
  MakeButton(cta, "Learn more", [](DesktopAdMediation& sdk) { sdk.ClickAd(); });
}

// The whole strip is the button. It is wired by hand because MakeButton adds a fixed label and
// does not return it, while Sync needs `_tBanner`. Its centre is 25 above the bottom edge and its
// height 50, so it sits flush on that edge.
void DesktopAdScreen::BuildBanner(GameObject* root) {
  GameObject* strip = Node(root, "Banner", {0.5f, 0}, {0.5f, 0}, {0, 25}, {320, 50});
  Fill(strip, NAVY);
  auto* button = strip->AddComponent<Button>();
  _clicks.push_back(button->onClick.Connect([this] {
    if (DesktopAdMediation* sdk = Sdk()) sdk->ClickBanner();
  }));
  _tBanner = Label(Stretch(strip, "tBanner"), "", 13, Color::White(), TextAnchor::MiddleCenter, true);
  _banner = strip;
}

// The dialog has no close button: it offers only the two answers, and it disappears when Sync
// finds the SDK no longer reports it visible.
void DesktopAdScreen::BuildConsent(GameObject* root) {
  GameObject* backdrop = Stretch(root, "Consent");
  Fill(backdrop, Color(0, 0, 0, 0.6f));
  _consent = backdrop;
  GameObject* card = Centered(backdrop, "Card", {0, 0}, {300, 290});
  Fill(card, PAPER);
  Label(Node(card, "tTitle", {0.5f, 1}, {0.5f, 1}, {0, -32}, {270, 32}), "Privacy choices", 20, INK,
        TextAnchor::MiddleCenter, true);
  Label(Node(card, "tBody", {0.5f, 1}, {0.5f, 1}, {0, -115}, {260, 120}),
        "We and our ad partners use data from this device to choose the ads you see and to measure them. You can "
        "change your choice at any time in the settings.",
        13, MUTED, TextAnchor::UpperLeft);
  GameObject* decline = Node(card, "bDecline", {0.5f, 0}, {0.5f, 0}, {-70, 40}, {125, 44});
  Fill(decline, MUTED);
  MakeButton(decline, "Decline", [](DesktopAdMediation& sdk) { sdk.AnswerConsent(false); });
  GameObject* accept = Node(card, "bAccept", {0.5f, 0}, {0.5f, 0}, {70, 40}, {125, 44});
  Fill(accept, TEAL);
  MakeButton(accept, "Accept", [](DesktopAdMediation& sdk) { sdk.AnswerConsent(true); });
}

void DesktopAdScreen::BuildDebugger(GameObject* root) {
  GameObject* panel = Stretch(root, "Debugger");
  Fill(panel, Color(0.06f, 0.08f, 0.09f, 0.96f));
  _debugger = panel;
  Label(Node(panel, "tTitle", {0.5f, 1}, {0.5f, 1}, {0, -30}, {330, 32}), "Mediation debugger", 20, Color::White(),
        TextAnchor::MiddleCenter, true);
  GameObject* body = Stretch(panel, "tBody");
  auto* rt = static_cast<RectTransform*>(body->transform());
  // The margins keep the list clear of its neighbours: the close button's top is at 62 (40 + 44 /
  // 2), below the 80 left free, and the title ends 46 down (30 + 32 / 2), above the 60.
  rt->SetOffsetMin({14, 80});
  rt->SetOffsetMax({-14, -60});
  _tDebugger = Label(body, "", 11, Color(0.85f, 0.9f, 0.88f, 1), TextAnchor::UpperLeft);
  GameObject* close = Node(panel, "bClose", {0.5f, 0}, {0.5f, 0}, {0, 40}, {200, 44});
  Fill(close, CORAL);
  MakeButton(close, "Close", [](DesktopAdMediation& sdk) { sdk.CloseDebugger(); });
}

void DesktopAdScreen::Update() {
  DesktopAdMediation* sdk = Sdk();
  if (!sdk) {
    Object::Destroy(gameObject());
    return;
  }
  // Pumping comes before Sync so that the screen shows this frame's results, not the last one's.
  sdk->Pump();
  // A handler of what the pump raised may have ended the SDK.
  if (Sdk()) Sync();
}

void DesktopAdScreen::Sync() {
  DesktopAdMediation* sdk = Sdk();
  if (!sdk) return;
  SyncFullScreen(*sdk);
  SetActive(_banner, sdk->bannerVisible());
  // The banner shows through whole fights: its line is made once.
  static const std::string BANNER = fmt::format("Test banner · {}", DesktopAdMediation::NETWORK_NAME);
  if (sdk->bannerVisible()) SetText(_tBanner, BANNER);
  SetActive(_consent, sdk->consentVisible());
  SyncDebugger(*sdk);
}

// The texts are set in the same call that activates the card, so a card reused for the other
// format does not show its old wording.
void DesktopAdScreen::SyncFullScreen(DesktopAdMediation& sdk) {
  auto format = sdk.showingFormat();
  SetActive(_fullScreen, format.has_value());
  if (!format) return;
  const bool rewarded = *format == DesktopAdMediation::Format::Rewarded;
  SetText(_tTitle, rewarded ? "Rewarded test ad" : "Interstitial test ad");
  SetText(_tBody, rewarded ? "Watch to the end to earn your reward." : "A stand-in ad from the desktop mediation.");
  // Rounded up, so 4.2 seconds left reads 5 and 0.1 reads 1. An interstitial at 0 gets an empty
  // string, which clears the label as the close button appears.
  const int left = static_cast<int>(std::ceil(sdk.CountdownLeft()));
  std::string countdown;
  if (rewarded)
    countdown = sdk.rewardGranted() ? "Reward earned" : fmt::format("Reward in {}", left);
  else if (left > 0)
    countdown = fmt::format("Close in {}", left);
  SetText(_tCountdown, countdown);
  SetActive(_bClose, sdk.CanClose());
}

// The body is rebuilt on each sync while the panel is open, and SetText drops it if nothing
// changed; a hidden panel costs only the visibility check.
void DesktopAdScreen::SyncDebugger(DesktopAdMediation& sdk) {
  SetActive(_debugger, sdk.debuggerVisible());
  if (!sdk.debuggerVisible()) return;
  AdMediationConfiguration config = sdk.GetConfiguration();
  std::string body = sdk.IsInitialized() ? fmt::format("SDK initialised · country {} · consent region {}\n",
                                                       config.countryCode, config.isConsentRegion ? "yes" : "no")
                                         : std::string("SDK not initialised\n");
  body += "\nAd units\n";
  auto units = sdk.UnitLines();
  if (units.empty()) body += "  none yet\n";
  for (const auto& line : units) body += "  " + line + "\n";
  body += "\nLast events\n";
  if (sdk.lastEvents().empty()) body += "  none yet\n";
  for (const auto& line : sdk.lastEvents()) body += "  " + line + "\n";
  SetText(_tDebugger, body);
}

}  // namespace Engine
