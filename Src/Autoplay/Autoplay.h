#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "Autoplay/AutoplaySkill.h"
#include "Autoplay/StrokePlanner.h"
#include "Core/Ref.h"
#include "Core/Vector2.h"
#include "Core/Vector3.h"
#include "Fight/GameLoopStates.h"
#include "Frame/GameStateMachine.h"

namespace Engine {
class Button;
class EngineLoop;
class Input;
}  // namespace Engine

namespace InkDojo {

class Game;
class MiniGamePanel;
class Player;

// Plays the game through the pointer, as a finger would: the run's launcher
// calls it before every frame's input step, it reads what the screen shows
// (the menus, the laid-out dots, the countdown) and queues pointer events
// into the same input the window and the input script feed. It never writes
// the game's state.
//
// In every drawing phase it plans one stroke through the attack dots
// (StrokePlanner), spoiled as much as its skill says (a late start, a finger
// off the line, dots forgotten, obstacles passed too close), and draws it
// frame by frame. A tutorial popup is closed with its OK button. Between
// stages it presses Next (or Retry), buys the cheapest upgrade the gold
// affords on the home screen until none is left, and presses Play. After
// `stages` stages won it quits the run. Its one random source is its own,
// seeded from the run's seed, so the same seed plays the same game.
class Autoplay {
 public:
  struct Options {
    float skill = 0.9f;
    uint64_t seed = 1;
    // Stages to win before the run quits; 0: no end of its own.
    int stages = 0;
  };

  explicit Autoplay(Options options);

  // Queues this frame's pointer events into the engine's input.
  void BeforeInput(Engine::EngineLoop& engine);

  int stagesWon() const { return _stagesWon; }
  const AutoplaySkill& skill() const { return _skill; }

 private:
  // A dot of the panel as first seen, in its parent's space: the panel slides
  // in, so only positions relative to the preset tell a mover's motion.
  struct Seen {
    Engine::Vector3 local;
    int64_t timeUs = 0;
  };

  void Follow(Game& game, Engine::EngineLoop& engine);
  void Menus(Game& game, Engine::Input& input, int64_t realUs);
  void DrawingPhase(Game& game, Engine::Input& input, int64_t gameUs);
  void Draw(Player& player, Engine::Input& input, int64_t gameUs);
  void EndStroke(Engine::Input& input);
  void Plan(Game& game, MiniGamePanel& panel, int64_t gameUs);
  std::vector<PlannedDot> ReadDots(MiniGamePanel& panel, int64_t gameUs, std::vector<int>& skipped);
  void BuyOrPlay(Game& game, Engine::Input& input, int64_t realUs);
  // Taps the button once it has stood still on screen for a few frames;
  // true when it tapped.
  bool TapWhenSteady(Engine::Button* button, const char* name, Engine::Input& input, int64_t realUs);
  // The desktop ad card's close button while it shows, else nullptr.
  static Engine::Button* AdCloseButton();

  float Uniform();
  float Normal();

  Options _options;
  AutoplaySkill _skill;
  std::mt19937_64 _random;

  GameStateMachine::States _state = GameStateMachine::States::None;
  int _stagesWon = 0;
  bool _quitAsked = false;

  // Menus.
  int64_t _tapAllowedAtUs = 0;
  Engine::Vector2 _steadyAt;
  int64_t _steadyButton = 0;
  int _steadyFrames = 0;
  int _buysThisVisit = 0;

  // The drawing phase.
  bool _inPhase = false;
  bool _stroked = false;
  int64_t _openSinceUs = -1;  // input open and no popup since then
  float _reaction = 0;
  Engine::Vector3 _panelAt;
  int _panelSteadyFrames = 0;
  std::map<int64_t, Seen> _seen;
  std::vector<TimedPoint> _path;
  int64_t _strokeStartUs = 0;
  int64_t _strokeEndedUs = -1;
  // A stroke is under way (it may still wait for its first touch).
  bool _down = false;
  bool _pointerDown = false;
  Engine::Vector2 _finger;
};

}  // namespace InkDojo
