#include "Frame/MenuNavigation.h"

#include "App/Debug.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/TrelvoBehaviour.h"
#include "UI/Text.h"

namespace InkDojo {

void MenuNavigation::Run(TrelvoBehaviour& menu, const std::function<void()>& action) {
  (void)menu;
  if (action) action();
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

void MenuNavigation::SetStageText(TrelvoBehaviour& menu, Engine::Text* label) {
  if (!label) {
    Engine::Debug::LogError("menu without its stage label (tLevel); text not set", &menu);
    return;
  }
  if (!menu.dataManager()) {
    Engine::Debug::LogError("no DataManager in the scene; stage text not set", &menu);
    return;
  }
  label->text = "STAGE " + std::to_string(menu.dataManager()->GetLevel());
}

}  // namespace InkDojo
