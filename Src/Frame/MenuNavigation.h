#pragma once

#include <functional>

#include "Frame/GameStateMachine.h"

namespace Engine {
class Text;
}

namespace InkDojo {

class TrelvoBehaviour;

// What the four menus share: their navigation buttons' gate and the
// "STAGE n" label.
class MenuNavigation {
 public:
  // Runs a navigation button's action.
  //
  // Partial: at level 3 the action is to wait for an interstitial ad; until
  // the ads exist it runs at once at every level.
  static void Run(TrelvoBehaviour& menu, const std::function<void()>& action);
  // A navigation button's usual action: through the gate, then to `state`.
  static void GoTo(TrelvoBehaviour& menu, GameStateMachine::States state);
  // The state change itself, at once; logged and skipped without a game root.
  static void SetState(TrelvoBehaviour& menu, GameStateMachine::States state);

  // "STAGE " and the stored level, in the player's language; logged and
  // skipped without a label.
  static void SetStageText(TrelvoBehaviour& menu, Engine::Text* label);
};

}  // namespace InkDojo
