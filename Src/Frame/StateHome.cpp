#include "Frame/StateHome.h"

#include "Frame/Game.h"
#include "Frame/GameSounds.h"
#include "Frame/MenuHome.h"

namespace InkDojo {

// The stage is placed after the menu shows, so the menu's texts are those of
// the stage about to be played.
void StateHome::Enter(Game& game) {
  if (game.menuHome) game.menuHome->Display();
  game.Reset();
  GameSounds::Music(GameSounds::MUSIC_HOME);
}

void StateHome::Exit(Game& game) {
  if (game.menuHome) game.menuHome->Hide();
}

}  // namespace InkDojo
