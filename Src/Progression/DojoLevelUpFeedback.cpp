/*
 * Plays the level-up animation as a chain of tweens: Display grows the object, its completion
 * calls SweepLight, and that one's completion calls Shrink, which hides the object at the end.
 * Each step starts only from the previous one's callback, so a killed tween would end the chain
 * there.
 */
#include "Progression/DojoLevelUpFeedback.h"

#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Progression/DojoManager.h"
#include "Tween/Tweens.h"

namespace InkDojo {

void DojoLevelUpFeedback::Reflect(Engine::Reflector& r) { r.Field("iLight", iLight); }

void DojoLevelUpFeedback::OnEnable() { Display(); }

void DojoLevelUpFeedback::Display() {
  TrelvoBehaviour::Display();
  // Lowered as soon as the feedback starts, so the same level is not celebrated twice.
  if (DojoManager* dojo = DojoManager::Instance()) dojo->hasLevelUp = false;
  Engine::Transform* self = transform();
  Engine::Tweens::Complete(self);
  Engine::Tweens::Kill(self, false);
  self->SetLocalScale({START_SCALE, START_SCALE, START_SCALE});
  Engine::Ref<DojoLevelUpFeedback> feedback = this;
  Engine::Tweens::Scale(self, 1.0f, GROW_DURATION).SetEase(Engine::Ease::OutBack).OnComplete([feedback] {
    if (feedback) feedback->SweepLight();
  });
}

void DojoLevelUpFeedback::SweepLight() {
  Engine::Ref<DojoLevelUpFeedback> feedback = this;
  if (!iLight) {
    // Without a light there is no sweep to complete, so the chain goes on directly; otherwise the
    // object would never hide.
    Shrink();
    return;
  }
  Engine::Vector3 from = iLight->localPosition();
  from.x = LIGHT_FROM_X;
  iLight->SetLocalPosition(from);
  Engine::Tweens::LocalMoveX(iLight.Get(), LIGHT_TO_X, SWEEP_DURATION)
      .SetEase(Engine::Ease::Linear)
      .OnComplete([feedback] {
        if (feedback) feedback->Shrink();
      });
}

void DojoLevelUpFeedback::Shrink() {
  Engine::Ref<DojoLevelUpFeedback> feedback = this;
  Engine::Tweens::Scale(transform(), START_SCALE, SHRINK_DURATION).SetEase(Engine::Ease::InBack).OnComplete([feedback] {
    // The qualified name calls the base Hide directly, past any override in a derived class.
    if (feedback) feedback->TrelvoBehaviour::Hide();
  });
}

}  // namespace InkDojo
