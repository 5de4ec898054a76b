#pragma once

#include <functional>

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

  // "STAGE " and the stored level; logged and skipped without a label.
  static void SetStageText(TrelvoBehaviour& menu, Engine::Text* label);
};

}  // namespace InkDojo
