#include "Frame/MenuHome.h"

#include "App/Debug.h"
#include "Core/Reflector.h"
#include "Fight/Cam.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/GameTexts.h"
#include "Frame/MenuNavigation.h"
#include "Progression/MenuUpgrade.h"

namespace InkDojo {

void MenuHome::Reflect(Engine::Reflector& r) {
  r.Field("bPlay", bPlay);
  r.Field("bSetting", bSetting);
  r.Field("tLevel", tLevel);
  r.Field("menuUpgrade", menuUpgrade);
}

void MenuHome::Start() {
  // The gate may play an ad first; the menu may be gone when it closes.
  _play = Bind(bPlay, "bPlay", [this] {
    MenuNavigation::Run(*this, [self = Engine::Ref<MenuHome>(this)] {
      if (self) self->Play();
    });
  });
  _setting = Bind(bSetting, "bSetting", [this] { MenuNavigation::OpenSettings(*this); });
  _language = GameTexts::OnLanguageChange(*this, [this] {
    if (gameObject()->activeSelf()) MenuNavigation::SetStageText(*this, tLevel.Get());
  });
}

void MenuHome::Play() {
  MenuNavigation::SetState(*this, GameStateMachine::States::Playing);
  if (cam()) cam()->SetCameraPosition(false);
}

void MenuHome::Display() {
  TrelvoBehaviour::Display();
  MenuNavigation::SetStageText(*this, tLevel.Get());
}

}  // namespace InkDojo
