#include "Frame/StateHome.h"

#include "App/Debug.h"
#include "Frame/Game.h"
#include "Frame/GameSounds.h"
#include "Frame/MenuHome.h"
#include "TrelvoManager.h"

namespace InkDojo {

// A game still running here was left for Home (the back button, a jump to a
// level): it ends without a result, or the hub would ignore the next start.
// The stage is placed after the menu shows, so the menu's texts are those of
// the stage about to be played.
void StateHome::Enter(Game& game) {
  if (game.trelvoManager())
    game.trelvoManager()->OnGameAbandoned();
  else
    Engine::Debug::LogError("Home: no service hub; a game left unfinished is not ended", &game);
  if (game.menuHome) game.menuHome->Display();
  game.Reset();
  GameSounds::Music(GameSounds::MUSIC_HOME);
}

void StateHome::Exit(Game& game) {
  if (game.menuHome) game.menuHome->Hide();
}

}  // namespace InkDojo
