#pragma once

#include <cstdint>
#include <vector>

#include "Core/Ref.h"
#include "Core/Vector2.h"

namespace Engine {
class Input;
}

namespace InkDojo {
class MiniGamePanel;
class TargetBase;
}  // namespace InkDojo

// Plays the fight the way a steady finger would, for the whole-stage bench:
// each time the drawing panel accepts a stroke it presses on an attack dot,
// then moves (one pointer move a frame, through the engine's pointer queue,
// as the input script does) to the nearest dot that still needs a touch,
// leaving and re-entering dots that need several, and steering round the
// obstacles' radii; it lifts when the game ends the stroke. A tutorial popup
// is closed by tapping its OK button. It reads only what a player sees: the
// dots laid out, their touches left and where they are now.
class StrokeDriver {
 public:
  // Finger speed, screen pixels a frame: fast, but never past a dot's radius.
  static constexpr float STEP = 40;
  // How far outside an obstacle's radius the finger keeps.
  static constexpr float OBSTACLE_MARGIN = 25;
  // A stroke that has not ended by then is lifted.
  static constexpr int MAX_STROKE_FRAMES = 900;

  // Queues this frame's pointer events, if any; call before each step.
  void BeforeFrame(Engine::Input& input);

  int strokes() const { return _strokes; }

 private:
  // A live dot and where it is on the screen this frame.
  struct Seen {
    InkDojo::TargetBase* dot;
    Engine::Vector2 at;
  };

  bool ClosePopup(Engine::Input& input);
  // The live attack dots with touches left and the live obstacles, in the
  // panel's order, placed once for the frame.
  void Look(const InkDojo::MiniGamePanel& panel);
  // The nearest attack dot with touches left, or nullptr.
  const Seen* NextDot() const;
  // A step from the finger towards `aim`, turned aside from obstacles.
  Engine::Vector2 StepTowards(Engine::Vector2 aim) const;
  bool HitsObstacle(Engine::Vector2 p) const;

  bool _drawing = false;
  Engine::Vector2 _finger;
  int _strokeFrames = 0;
  int _strokes = 0;
  int _popupWait = 0;
  // A dot that needs more touches and is still under the finger: leave it first.
  Engine::Ref<InkDojo::TargetBase> _leaving;
  std::vector<Seen> _dots;
  std::vector<Seen> _obstacles;
  // Each laid-out dot's kind, by its place in the panel's list.
  struct Kind {
    int64_t id = 0;
    bool attack = false;
    bool obstacle = false;
  };
  std::vector<Kind> _kinds;
};
