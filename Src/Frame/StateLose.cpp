/*
 * Reports the lost game to the hub, swaps the music for the lose sound, vibrates and shows the
 * lose menu, which Exit hides. The level and the kept stage template stay untouched, so a retry
 * gets the same stage.
 */
#include "Frame/StateLose.h"

#include "App/Debug.h"
#include "Frame/Game.h"
#include "Frame/GameSounds.h"
#include "Frame/MenuLose.h"
#include "TrelvoManager.h"
#include "Vibration/VibrationManager.h"

namespace InkDojo {

void StateLose::Enter(Game& game) {
  if (game.trelvoManager())
    game.trelvoManager()->OnGameFinished(false, 0.0f);
  else
    Engine::Debug::LogError("Lose: no service hub; the game end is not reported", &game);
  GameSounds::StopMusic();
  GameSounds::Effect(GameSounds::LOSE);
  if (auto* hub = game.trelvoManager(); hub && hub->vibrationManager()) hub->vibrationManager()->HeavyImpact();
  if (game.menuLose) game.menuLose->Display();
}

void StateLose::Exit(Game& game) {
  if (game.menuLose) game.menuLose->Hide();
}

}  // namespace InkDojo
