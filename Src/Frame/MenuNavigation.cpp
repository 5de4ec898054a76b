/*
 * Gives the menus their shared button actions and stage label. GoTo wraps SetState in Run, so a
 * change of screen can wait for an advertisement, while SetState and OpenSettings act without that
 * gate. The helpers reach the shared services through the calling menu and pass it as the context
 * of a logged error.
 */
#include "Frame/MenuNavigation.h"

#include "Ads/AdsManager.h"
#include "App/Debug.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/GameTexts.h"
#include "Frame/TrelvoBehaviour.h"
#include "Settings/SettingManager.h"
#include "TrelvoManager.h"
#include "UI/Text.h"

namespace InkDojo {

void MenuNavigation::Run(TrelvoBehaviour& menu, const std::function<void()>& action) {
  // With the constant at 3, level 2 or 4 runs the action before this call returns, and so does a
  // menu that finds no DataManager.
  if (!menu.dataManager() || menu.dataManager()->GetLevel() != INTERSTITIAL_LEVEL) {
    if (action) action();
    return;
  }
  Trelvo::Corvane::TrelvoManager* hub = menu.trelvoManager();
  Trelvo::Corvane::AdsManager* ads = hub ? hub->adsManager().Get() : nullptr;
  if (!ads) {
    Engine::Debug::LogError("no advertising service in the hub; the menu goes on without its interstitial", &menu);
    // The action still runs without the service, so a missing hub cannot leave the player stuck on
    // the menu.
    if (action) action();
    return;
  }
  // The service runs the action: at once when no ad shows, after the ad
  // has closed when one does.
  ads->ShowInterstitial(action, -1.0f, false);
}

void MenuNavigation::GoTo(TrelvoBehaviour& menu, GameStateMachine::States state) {
  // The gate may run the action later; by then the menu may be gone.
  Engine::Ref<TrelvoBehaviour> self = &menu;
  Run(menu, [self, state] {
    if (self) SetState(*self, state);
  });
}

void MenuNavigation::SetState(TrelvoBehaviour& menu, GameStateMachine::States state) {
  Game* root = menu.game().Get();
  if (root && root->StateMachine())
    root->StateMachine()->SetState(state, false);
  else
    Engine::Debug::LogError("menu without a game root and its state machine; the button does nothing", &menu);
}

void MenuNavigation::OpenSettings(TrelvoBehaviour& menu) {
  Trelvo::Corvane::TrelvoManager* hub = menu.trelvoManager();
  if (Trelvo::Corvane::SettingManager* settings = hub ? hub->settingManager().Get() : nullptr)
    settings->Show();
  else
    Engine::Debug::LogError("no settings panel in the hub; the settings button does nothing", &menu);
}

void MenuNavigation::SetStageText(TrelvoBehaviour& menu, Engine::Text* label) {
  if (!label) {
    Engine::Debug::LogError("menu without its stage label (tLevel); text not set", &menu);
    return;
  }
  if (!menu.dataManager()) {
    Engine::Debug::LogError("no DataManager in the scene; stage text not set", &menu);
    return;
  }
  // The level goes in as stored, with no offset: level 7 reads as stage 7.
  label->text = GameTexts::Format(menu, GameTexts::STAGE, menu.dataManager()->GetLevel());
}

}  // namespace InkDojo
