/*
 * Brings the home screen up to date whenever it is displayed: the stage text, the upgrade buttons
 * measured against the gold balance and, after a gained dojo level, its feedback. Start connects
 * the buttons. Play goes through the gate in MenuNavigation::Run before the state changes, while
 * settings opens without it.
 */
#include "Frame/MenuHome.h"

#include "Ads/AdsManager.h"
#include "App/Debug.h"
#include "App/Trace.h"
#include "Core/Reflector.h"
#include "Fight/Cam.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/GameTexts.h"
#include "Frame/MenuNavigation.h"
#include "Progression/BUpgrade.h"
#include "Progression/DojoLevelUpFeedback.h"
#include "Progression/DojoManager.h"
#include "Progression/MenuUpgrade.h"
#include "TrelvoManager.h"

namespace InkDojo {

void MenuHome::Reflect(Engine::Reflector& r) {
  r.Field("bPlay", bPlay);
  r.Field("bSetting", bSetting);
  r.Field("tLevel", tLevel);
  r.Field("menuUpgrade", menuUpgrade);
  r.Field("dojoLevelUp", dojoLevelUp);
}

void MenuHome::Start() {
  // The gate may play an ad first; the menu may be gone when it closes.
  _play = Bind(bPlay, "bPlay", [this] {
    MenuNavigation::Run(*this, [self = Engine::Ref<MenuHome>(this)] {
      if (self) self->Play();
    });
  });
  _setting = Bind(bSetting, "bSetting", [this] { MenuNavigation::OpenSettings(*this); });
  // A hidden menu skips the rewrite, because Display writes the stage text again the next time it
  // is shown.
  _language = GameTexts::OnLanguageChange(*this, [this] {
    if (gameObject()->activeSelf()) MenuNavigation::SetStageText(*this, tLevel.Get());
  });
}

void MenuHome::Update() {
  Trelvo::Corvane::TrelvoManager* hub = trelvoManager();
  Trelvo::Corvane::AdsManager* ads = hub ? hub->adsManager().Get() : nullptr;
  if (ads && ads->IsInterstitialOrRewardedVisible()) return;
}

void MenuHome::Play() {
  // The state change is requested before the camera moves. With no camera in the shared slot, only
  // the state changes.
  MenuNavigation::SetState(*this, GameStateMachine::States::Playing);
  if (cam()) cam()->SetCameraPosition(false);
}

void MenuHome::Display() {
  TrelvoBehaviour::Display();
  MenuNavigation::SetStageText(*this, tLevel.Get());
  RefreshUpgrades();
  DojoManager* dojo = DojoManager::Instance();
  // Without a dojo manager or a gained level the screen simply shows without feedback; neither
  // case is logged.
  if (dojo && dojo->hasLevelUp) {
    if (dojoLevelUp) {
      dojoLevelUp->Display();
      if (Engine::Trace::IsOpen())
        Engine::Trace::Write("dojo", {{"event", "celebrated"}, {"level", DojoManager::StoredDojoLevel()}});
    } else
      Engine::Debug::LogError("MenuHome: no dojoLevelUp feedback; the new dojo level is not celebrated", this);
  }
}

void MenuHome::RefreshUpgrades() {
  // The list is reached through the game root, so a missing root and a missing list end in the
  // same logged error.
  MenuUpgrade* upgrades = game() ? game()->menuUpgrade() : nullptr;
  if (!upgrades) {
    Engine::Debug::LogError("MenuHome: no upgrade list (menuUpgrade); upgrades not refreshed", this);
    return;
  }
  for (const auto& button : upgrades->bUpgrades)
    if (button) button->UpdateCanBuyFeedback(CurrencyType::Gold);
}

}  // namespace InkDojo
