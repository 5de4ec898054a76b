#include "Frame/StateWin.h"

#include "App/Debug.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/GameSounds.h"
#include "Frame/MenuWin.h"
#include "Frame/ResourcesManager.h"
#include "TrelvoManager.h"

namespace InkDojo {

// The level advances before the win menu shows, so the menu names the stage
// just unlocked; the cleared template makes the next Home choose again.
void StateWin::Enter(Game& game) {
  ResourcesManager* resources = game.resourcesManager().Get();
  if (resources) resources->mapLast.reset();
  if (game.trelvoManager())
    game.trelvoManager()->OnGameFinished(true, 0.0f);
  else
    Engine::Debug::LogError("Win: no service hub; the game end is not reported", &game);
  if (game.dataManager())
    game.dataManager()->NextLevel();
  else
    Engine::Debug::LogError("Win: no DataManager; the level does not advance", &game);
  // The fight's loop gives way to the win jingle; Home starts its own music.
  GameSounds::StopMusic();
  GameSounds::Effect(GameSounds::WIN);
  if (game.menuWin) game.menuWin->Display();
  if (resources)
    resources->SetLevel(resources->level() + 1);
  else
    Engine::Debug::LogError("Win: no ResourcesManager; the map counter does not advance", &game);
}

void StateWin::Exit(Game& game) {
  if (game.menuWin) game.menuWin->Hide();
}

}  // namespace InkDojo
