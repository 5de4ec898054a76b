#include "Frame/MenuWin.h"

#include "App/Debug.h"
#include "Core/Reflector.h"
#include "Fight/Map.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/MenuNavigation.h"

namespace InkDojo {

void MenuWin::Reflect(Engine::Reflector& r) {
  r.Field("bNext", bNext);
  r.Field("tResults", tResults);
}

void MenuWin::Start() {
  _next = Bind(bNext, "bNext", [this] { MenuNavigation::GoTo(*this, GameStateMachine::States::Home); });
}

void MenuWin::Display() {
  TrelvoBehaviour::Display();
  if (!tResults) {
    Engine::Debug::LogError("MenuWin: no tResults label; results not shown", this);
    return;
  }
  const int gold = game() && game()->map ? game()->map->goldGainResults : 0;
  const int level = dataManager() ? dataManager()->GetLevel() : DataManager::DEFAULT_LEVEL;
  tResults->text = "<color=#FFFF00>" + std::to_string(gold) + "</color> GOLD EARNED!\n<color=#FFFF00>STAGE " +
                   std::to_string(level) + "</color> UNLOCKED!";
}

}  // namespace InkDojo
