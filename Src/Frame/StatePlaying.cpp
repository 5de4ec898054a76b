#include "Frame/StatePlaying.h"

#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/MenuGame.h"
#include "TrelvoManager.h"

namespace InkDojo {

void StatePlaying::Enter(Game& game) {
  if (game.trelvoManager() && game.dataManager()) game.trelvoManager()->OnGameStarted(game.dataManager()->GetLevel());
  if (game.menuGame) game.menuGame->Display();
}

void StatePlaying::Exit(Game& game) {
  if (game.menuGame) game.menuGame->Hide();
}

}  // namespace InkDojo
