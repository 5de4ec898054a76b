#include "Frame/MenuNavigation.h"

#include "App/Debug.h"
#include "Frame/DataManager.h"
#include "Frame/TrelvoBehaviour.h"
#include "UI/Text.h"

namespace InkDojo {

void MenuNavigation::Run(TrelvoBehaviour& menu, const std::function<void()>& action) {
  (void)menu;
  if (action) action();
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
