/*
 * Plays the drawing phase with one simulated finger, fed to the engine's pointer queue.
 * BeforeFrame is called ahead of an engine step and does one thing: carry on the stroke in
 * progress, tap a tutorial popup away, or press down for a new stroke. During a stroke Look
 * refreshes the dot positions, NextDot picks the nearest attack dot and StepTowards moves the
 * finger round obstacles, so Look has to come before the other two.
 */
#include "StrokeDriver.h"

#include <cmath>
#include <limits>

#include "Core/GameObject.h"
#include "Core/Transform.h"
#include "Fight/GameLoop.h"
#include "Frame/Game.h"
#include "Input/Input.h"
#include "MiniGame/AttackTarget.h"
#include "MiniGame/MiniGamePanel.h"
#include "MiniGame/ObstacleTarget.h"
#include "MiniGame/Player.h"
#include "MiniGame/TutorialPopup.h"

namespace {

using Engine::Vector2;

Vector2 ScreenPoint(const Engine::Transform* t) {
  const Engine::Vector3 p = t->position();
  return {p.x, p.y};
}

bool Live(const InkDojo::TargetBase* dot) { return dot && dot->gameObject()->activeInHierarchy(); }

Vector2 Rotated(Vector2 v, float degrees) {
  const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void StrokeDriver::BeforeFrame(Engine::Input& input) {
  InkDojo::Game* game = InkDojo::Game::Instance();
  if (!game) return;
  InkDojo::Player* player = game->player().Get();
  InkDojo::MiniGamePanel* panel = game->miniGamePanel();
  if (!player || !panel) return;

  // The call after the press still has _strokeFrames at 0 and skips the isTouching test; the test
  // starts one call later, so a press the game has not taken in yet is not mistaken for an ended
  // stroke.
  if (_drawing) {
    // The game ends a stroke itself on an obstacle, the finisher or time up.
    if (_strokeFrames > 0 && !player->isTouching) {
      input.QueueUp(_finger);
      _drawing = false;
      return;
    }
    if (++_strokeFrames > MAX_STROKE_FRAMES) {
      input.QueueUp(_finger);
      _drawing = false;
      return;
    }
    // Nothing moves while the driver looks: each dot is placed once a frame.
    Look(*panel);
    if (_leaving) {
      const Vector2 centre = ScreenPoint(_leaving->transform());
      if (Vector2::Distance(_finger, centre) <= _leaving->targetRadius) {
        // Out along the way the finger came in, and back on the next frames.
        Vector2 out = (_finger - centre).Normalized();
        // On the exact centre there is no way in to go back along, so any direction will do.
        if (out.SqrMagnitude() == 0) out = {1, 0};
        _finger = StepTowards(centre + out * (_leaving->targetRadius + STEP));
        input.QueueMove(_finger);
        return;
      }
    }
    _leaving = nullptr;
    const Seen* next = NextDot();
    if (!next) {
      input.QueueUp(_finger);
      _drawing = false;
      return;
    }
    // A dot already in touchedTargets that still needs touches is entered, left and entered again:
    // once the finger is within its radius, _leaving makes the following calls walk it out.
    for (const auto& held : player->touchedTargets)
      if (held.Get() == next->dot) _leaving = next->dot;
    _finger = StepTowards(next->at);
    input.QueueMove(_finger);
    return;
  }

  if (ClosePopup(input)) return;
  const bool open =
      game->StateMachine() && game->StateMachine()->IsCurrentState(InkDojo::GameStateMachine::States::Playing) &&
      game->gameLoop && game->gameLoop->currentState() == InkDojo::GameLoopStates::MiniGame && !player->blockTouch;
  if (!open) return;
  InkDojo::TargetBase* first = nullptr;
  for (const auto& dot : panel->targets)
    if (Live(dot.Get()) && dynamic_cast<InkDojo::AttackTarget*>(dot.Get()) && dot->touchLeft > 0) {
      first = dot.Get();
      break;
    }
  // A layout without attack dots still takes a stroke (of no hits) to go on.
  _finger = first ? ScreenPoint(first->transform()) : ScreenPoint(panel->transform());
  input.QueueDown(_finger);
  _drawing = true;
  _strokeFrames = 0;
  _leaving = nullptr;
  ++_strokes;
}

bool StrokeDriver::ClosePopup(Engine::Input& input) {
  InkDojo::MiniGamePanel* panel = InkDojo::Game::Instance()->miniGamePanel();
  InkDojo::TutorialPopup* popup = panel->tutorialPopup.Get();
  if (!popup || !popup->gameObject()->activeInHierarchy()) return false;
  // Tapped every half second until it goes: it ignores taps while it slides in.
  if (_popupWait-- > 0) return true;
  // The next 30 calls count this down to 0 without tapping, and the 31st taps again.
  _popupWait = 30;
  if (Engine::Transform* ok = popup->transform()->Find("bOk")) {
    input.QueueDown(ScreenPoint(ok));
    input.QueueUp(ScreenPoint(ok));
  }
  return true;
}

void StrokeDriver::Look(const InkDojo::MiniGamePanel& panel) {
  _dots.clear();
  _obstacles.clear();
  // A dot's kind never changes: it is asked once per laid-out dot, not per frame.
  if (_kinds.size() != panel.targets.size()) _kinds.assign(panel.targets.size(), {});
  for (size_t i = 0; i < panel.targets.size(); ++i) {
    InkDojo::TargetBase* dot = panel.targets[i].Get();
    if (!Live(dot)) continue;
    // Slots run parallel to panel.targets; the instance ID catches a new dot in an old slot when
    // the count has not changed.
    Kind& kind = _kinds[i];
    if (kind.id != dot->GetInstanceID()) {
      kind.id = dot->GetInstanceID();
      kind.attack = dynamic_cast<InkDojo::AttackTarget*>(dot) != nullptr;
      kind.obstacle = !kind.attack && dynamic_cast<InkDojo::ObstacleTarget*>(dot) != nullptr;
    }
    if (kind.attack) {
      // An attack dot with no touches left goes in neither list, so it is neither aimed at nor
      // avoided.
      if (dot->touchLeft > 0) _dots.push_back({dot, ScreenPoint(dot->transform())});
    } else if (kind.obstacle) {
      _obstacles.push_back({dot, ScreenPoint(dot->transform())});
    }
  }
}

// The result points into _dots and holds only until the next Look; it is null when no live attack
// dot needs a touch.
const StrokeDriver::Seen* StrokeDriver::NextDot() const {
  const Seen* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const Seen& seen : _dots) {
    const float d = Vector2::Distance(_finger, seen.at);
    if (d < bestDistance) best = &seen, bestDistance = d;
  }
  return best;
}

bool StrokeDriver::HitsObstacle(Vector2 p) const {
  for (const Seen& seen : _obstacles)
    if (Vector2::Distance(p, seen.at) <= seen.dot->targetRadius + OBSTACLE_MARGIN) return true;
  return false;
}

Vector2 StrokeDriver::StepTowards(Vector2 aim) const {
  const Vector2 to = aim - _finger;
  const float length = to.Magnitude();
  if (length == 0) return _finger;
  // Capped at the remaining distance so the finger lands on the aim: with a STEP of 20, a gap of
  // 50 takes moves of 20, 20 and 10.
  const Vector2 step = to / length * std::min(length, STEP);
  // Straight on when clear, else the smallest turn either way that is.
  for (float turn = 0; turn <= 160; turn += 20)
    for (float sign : {1.f, -1.f}) {
      // Tried in the order 0, 20, -20, 40, -40 and so on to 160 either way; the first clear
      // landing point wins.
      const Vector2 p = _finger + Rotated(step, turn * sign);
      if (!HitsObstacle(p)) return p;
      if (turn == 0) break;
    }
  // With every tried turn blocked the finger stays put, and MAX_STROKE_FRAMES ends the stroke if
  // that lasts.
  return _finger;
}
