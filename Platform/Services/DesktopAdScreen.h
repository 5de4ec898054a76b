#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Behaviour.h"
#include "Core/Event.h"
#include "Core/Ref.h"

namespace Engine {

class Button;
class DesktopAdMediation;
class GameObject;
class Text;

// What the desktop ad mediation stand-in draws, on its own overlay canvas
// above everything the game draws: the full-screen card of an interstitial
// or rewarded ad (countdown, close button, call to action), the banner strip,
// the consent dialog and the mediation debugger. A persistent object made by
// the SDK; its frame tick pumps the SDK, then matches the screen to it. It
// removes itself once its SDK is gone.
class DesktopAdScreen : public Behaviour {
 public:
  static constexpr int SORTING_ORDER = 30000;

  // A persistent root object named DesktopAdMediation::SCREEN_NAME, its UI
  // built and hidden. `alive` expires with the SDK.
  static DesktopAdScreen* Create(DesktopAdMediation& sdk, std::weak_ptr<bool> alive);

  // Early, so that what the SDK raises reaches the game in the same frame,
  // before the game's own ticks.
  int HookOrder() const override { return HookOrder::STAND_IN_SCREEN; }
  std::string TypeName() const override { return "DesktopAdScreen"; }

 protected:
  void Update() override;

 private:
  DesktopAdMediation* Sdk() const;
  void Build();
  void BuildFullScreen(GameObject* root);
  void BuildBanner(GameObject* root);
  void BuildConsent(GameObject* root);
  void BuildDebugger(GameObject* root);
  void Sync();
  void SyncFullScreen(DesktopAdMediation& sdk);
  void SyncDebugger(DesktopAdMediation& sdk);
  Button* MakeButton(GameObject* go, const std::string& label, void (*onClick)(DesktopAdMediation&));

  DesktopAdMediation* _sdk = nullptr;
  std::weak_ptr<bool> _alive;
  std::vector<Connection> _clicks;

  Ref<GameObject> _fullScreen;
  Ref<Text> _tTitle;
  Ref<Text> _tBody;
  Ref<Text> _tCountdown;
  Ref<GameObject> _bClose;
  Ref<GameObject> _banner;
  Ref<Text> _tBanner;
  Ref<GameObject> _consent;
  Ref<GameObject> _debugger;
  Ref<Text> _tDebugger;
};

}  // namespace Engine
