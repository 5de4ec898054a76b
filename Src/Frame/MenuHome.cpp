#include "Frame/MenuHome.h"

#include "App/Debug.h"
#include "Core/Reflector.h"
#include "Fight/Cam.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/MenuNavigation.h"

namespace InkDojo {

void MenuHome::Reflect(Engine::Reflector& r) {
  r.Field("bPlay", bPlay);
  r.Field("bSetting", bSetting);
  r.Field("tLevel", tLevel);
}

void MenuHome::Start() {
  if (!bPlay) Engine::Debug::LogError("MenuHome: bPlay is not set; the button does nothing", this);
  if (bPlay) _playListener = bPlay->onClick.AddListener([this] { MenuNavigation::Run(*this, [this] { Play(); }); });
}

void MenuHome::OnDestroy() {
  if (bPlay) bPlay->onClick.RemoveListener(_playListener);
  TrelvoBehaviour::OnDestroy();
}

void MenuHome::Play() {
  if (Game* root = game(); root && root->StateMachine())
    root->StateMachine()->SetState(GameStateMachine::States::Playing, false);
  if (cam()) cam()->SetCameraPosition(false);
}

void MenuHome::Display() {
  TrelvoBehaviour::Display();
  MenuNavigation::SetStageText(*this, tLevel.Get());
}

}  // namespace InkDojo
