#include "Frame/MenuLose.h"

#include "App/Debug.h"
#include "Core/Reflector.h"
#include "Frame/Game.h"
#include "Frame/MenuNavigation.h"

namespace InkDojo {

void MenuLose::Reflect(Engine::Reflector& r) { r.Field("bRetry", bRetry); }

void MenuLose::Start() {
  if (!bRetry) Engine::Debug::LogError("MenuLose: bRetry is not set; the button does nothing", this);
  if (bRetry)
    _retryListener = bRetry->onClick.AddListener([this] {
      MenuNavigation::Run(*this, [this] {
        if (Game* root = game(); root && root->StateMachine())
          root->StateMachine()->SetState(GameStateMachine::States::Home, false);
      });
    });
}

void MenuLose::OnDestroy() {
  if (bRetry) bRetry->onClick.RemoveListener(_retryListener);
  TrelvoBehaviour::OnDestroy();
}

}  // namespace InkDojo
