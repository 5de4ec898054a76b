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
  // The only level at which the menus ask for an interstitial.
  static constexpr int INTERSTITIAL_LEVEL = 3;

  // Runs a navigation button's action; at level 3 through the advertising
  // service's interstitial gate, which runs it when it lets the player on.
  static void Run(TrelvoBehaviour& menu, const std::function<void()>& action);
  // A navigation button's usual action: through the gate, then to `state`.
  static void GoTo(TrelvoBehaviour& menu, GameStateMachine::States state);
  // The state change itself, at once; logged and skipped without a game root.
  static void SetState(TrelvoBehaviour& menu, GameStateMachine::States state);

  // The service layer's settings panel, without the gate; logged and
  // skipped without one.
  static void OpenSettings(TrelvoBehaviour& menu);

  // "STAGE " and the stored level, in the player's language; logged and
  // skipped without a label.
  static void SetStageText(TrelvoBehaviour& menu, Engine::Text* label);
};

}  // namespace InkDojo
