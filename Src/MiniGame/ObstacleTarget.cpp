/*
 * Answers the panel's hit test by ending the stroke: touched look and sound first, then the input
 * block and the end of the stroke through the player, and last the punch and the panel shake.
 */
#include "MiniGame/ObstacleTarget.h"

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Frame/GameSounds.h"
#include "MiniGame/MiniGamePanel.h"
#include "MiniGame/Player.h"
#include "UI/UITweens.h"

namespace InkDojo {

namespace {
constexpr float OBSTACLE_FADE_DURATION = 0.25f;
}  // namespace

void ObstacleTarget::Awake() {
  TargetBase::Awake();
  if (visual) _initialColor = visual->color;
}

void ObstacleTarget::ActivateTouchFeedback() {
  TargetBase::ActivateTouchFeedback();
  // Must follow the base call, which kills the image's tweens and would stop this one too.
  if (visual) Engine::UITweens::Color(visual.Get(), TOUCHED_COLOR, OBSTACLE_FADE_DURATION);
}

void ObstacleTarget::DeactivateTouchFeedback() {
  if (!visual) return;
  Engine::UITweens::Fade(visual.Get(), 1.0f, OBSTACLE_FADE_DURATION);
  Engine::UITweens::Color(visual.Get(), _initialColor, OBSTACLE_FADE_DURATION);
}

void ObstacleTarget::OnTouchEffect() {
  if (!isTouched) {
    isTouched = true;
    TouchFeedback(true);
  }
  GameSounds::Effect(GameSounds::OBSTACLE);
  if (Player* p = player().Get()) {
    // Set before the stroke ends, so listeners of onMouseUp already find input blocked.
    p->blockTouch = true;
    p->MouseUpAction(Player::StrokeEnd::Obstacle);
  } else {
    Engine::Debug::LogError(fmt::format("{}: no Player; the stroke cannot be ended", gameObject()->Path()), this);
  }
  // Ending the stroke can start the reset tweens through onMouseUp.
  StopImageTweens();
  PlayScalePunch(1.3f, 0.1f, 0.85f, 0.2f, 0.1f);
  if (MiniGamePanel* panel = Panel("the shake")) panel->ShakePanel(SHAKE_INTENSITY, FLASH_COLOR, FLASH_INTENSITY);
}

}  // namespace InkDojo
