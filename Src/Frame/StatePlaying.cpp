/*
 * Reports the starting level to the hub, then shows the in-game menu and starts the fight music;
 * Exit hides the menu.
 */
#include "Frame/StatePlaying.h"

#include "App/Debug.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/GameSounds.h"
#include "Frame/MenuGame.h"
#include "TrelvoManager.h"

namespace InkDojo {

void StatePlaying::Enter(Game& game) {
  // The report needs both the hub and the level; without them the menu and music still start.
  if (game.trelvoManager() && game.dataManager())
    game.trelvoManager()->OnGameStarted(game.dataManager()->GetLevel());
  else
    Engine::Debug::LogError("Playing: no service hub or no DataManager; the game start is not reported", &game);
  if (game.menuGame) game.menuGame->Display();
  GameSounds::Music(GameSounds::MUSIC_FIGHT);
}

void StatePlaying::Exit(Game& game) {
  if (game.menuGame) game.menuGame->Hide();
}

}  // namespace InkDojo
