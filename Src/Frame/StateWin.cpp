#include "Frame/StateWin.h"

#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/MenuWin.h"
#include "Frame/ResourcesManager.h"
#include "TrelvoManager.h"

namespace InkDojo {

// The level advances before the win menu shows, so the menu names the stage
// just unlocked; the cleared template makes the next Home choose again.
void StateWin::Enter(Game& game) {
  ResourcesManager* resources = game.resourcesManager();
  if (resources) resources->mapLast.reset();
  if (game.trelvoManager()) game.trelvoManager()->OnGameFinished(true, 0.0f);
  if (game.dataManager()) game.dataManager()->NextLevel();
  if (game.menuWin) game.menuWin->Display();
  if (resources) resources->SetLevel(resources->level() + 1);
}

void StateWin::Exit(Game& game) {
  if (game.menuWin) game.menuWin->Hide();
}

}  // namespace InkDojo
