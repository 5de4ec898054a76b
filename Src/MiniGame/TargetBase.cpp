/*
 * Holds what the dots share: the touch count, the touched look and the reset at the end of a
 * stroke. A touch goes from OnTouchEffect to TouchFeedback, which stops running image tweens,
 * calls the hook for the look and then records the state. Start ties the reset to the player's
 * onMouseUp, so each dot clears its own look. touchLeft is lowered by the player, before it asks
 * for feedback.
 */
#include "MiniGame/TargetBase.h"

#include <string>

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Frame/Game.h"
#include "MiniGame/MoveObject.h"
#include "MiniGame/Player.h"
#include "Tween/Tweens.h"
#include "UI/UITweens.h"

namespace InkDojo {

namespace {
constexpr float FADE_DURATION = 0.25f;
constexpr float COMPLETE_ALPHA = 0.5f;
}  // namespace

void TargetBase::Reflect(Engine::Reflector& r) {
  r.Field("targetRadius", targetRadius);
  r.Field("touchNeeded", touchNeeded);
  r.Field("touchLeft", touchLeft);
  r.Field("isTouched", isTouched);
  r.Field("visual", visual);
  r.Field("_tCount", _tCount);
}

void TargetBase::Awake() {
  TrelvoBehaviour::Awake();
  _moveObject = GetComponent<MoveObject>();
  touchLeft = touchNeeded;
  if (!visual)
    Engine::Debug::LogError(fmt::format("{}: no visual; the dot shows no touched look", gameObject()->Path()), this);
  if (_tCount) {
    // The number is shown only on dots that need more than one touch.
    _tCount->gameObject()->SetActive(touchNeeded > 1);
    _tCount->text = std::to_string(touchNeeded);
  } else {
    Engine::Debug::LogError(fmt::format("{}: no _tCount; the dot shows no count", gameObject()->Path()), this);
  }
}

void TargetBase::Start() {
  if (Player* p = player().Get())
    _strokeEnded = p->onMouseUp.Connect([this] { ForceDisableFeedback(); });
  else
    Engine::Debug::LogError(
        fmt::format("{}: no Player; the dot keeps its touched look after a stroke", gameObject()->Path()), this);
}

void TargetBase::OnDestroy() {
  // The handler captures a bare `this`, so it must not outlive the dot.
  _strokeEnded.Disconnect();
  TrelvoBehaviour::OnDestroy();
}

MiniGamePanel* TargetBase::Panel(const char* forWhat) const {
  MiniGamePanel* panel = game() ? game()->miniGamePanel() : nullptr;
  if (!panel)
    Engine::Debug::LogError(fmt::format("{}: no mini-game panel; {} skipped", gameObject()->Path(), forWhat), this);
  return panel;
}

void TargetBase::StopImageTweens() const {
  if (visual) Engine::Tweens::Kill(visual.Get());
}

// Scales to `a`, then `b`, then back to 1, each step started by the end of the one before. The
// default touch look goes 1.1, 0.9, 1 in 0.05 + 0.1 + 0.05 = 0.2 s. Each callback tests the
// reference because the dot may be gone by then.
void TargetBase::PlayScalePunch(float a, float durationA, float b, float durationB, float durationBack) const {
  if (!visual) return;
  Engine::Ref<Engine::Transform> t = visual->transform();
  Engine::Tweens::Scale(t.Get(), a, durationA)
      .SetEase(Engine::Ease::OutSine)
      .OnComplete([t, b, durationB, durationBack] {
        if (!t) return;
        Engine::Tweens::Scale(t.Get(), b, durationB).SetEase(Engine::Ease::InOutSine).OnComplete([t, durationBack] {
          if (t) Engine::Tweens::Scale(t.Get(), 1.0f, durationBack).SetEase(Engine::Ease::InOutSine);
        });
      });
}

void TargetBase::ShowTouchesLeft() const {
  if (_tCount) _tCount->text = std::to_string(touchLeft);
}

void TargetBase::TouchFeedback(bool enable) {
  StopImageTweens();
  if (enable)
    ActivateTouchFeedback();
  else
    DeactivateTouchFeedback();
  isTouched = enable;
  // A dot with no touches left stops where it is; one that still needs touches keeps moving.
  if (_moveObject && touchLeft <= 0) Engine::Tweens::Kill(_moveObject->transform());
}

void TargetBase::ActivateTouchFeedback() {
  StopImageTweens();
  // Only completion fades the image: a dot needing 2 touches just punches and shows 1 on the
  // first, then fades to 0.5 on the second.
  if (visual && touchLeft <= 0) Engine::UITweens::Fade(visual.Get(), COMPLETE_ALPHA, FADE_DURATION);
  PlayScalePunch(1.1f, 0.05f, 0.9f, 0.1f, 0.05f);
  ShowTouchesLeft();
}

void TargetBase::DeactivateTouchFeedback() {
  if (visual) Engine::UITweens::Fade(visual.Get(), 1.0f, FADE_DURATION);
}

void TargetBase::OnTouchEffect() {
  // The hit test runs every frame, so without this a resting finger would restart the look each
  // time.
  if (isTouched) return;
  isTouched = true;
  TouchFeedback(true);
}

void TargetBase::ForceDisableFeedback() { TouchFeedback(false); }

}  // namespace InkDojo
