/*
 * Runs one endless yoyo tween on the object's own transform, starting from the local position read
 * at creation. Stopping and destruction both end the motion by killing the tween through that
 * transform.
 */
#include "MiniGame/MoveObject.h"

#include "Core/Reflector.h"
#include "Tween/Tweens.h"

namespace InkDojo {

void MoveObject::Reflect(Engine::Reflector& r) {
  r.Field("moveAmplitude", moveAmplitude);
  r.Field("moveCycleDuration", moveCycleDuration);
  r.Field("axis", axis);
}

void MoveObject::Awake() {
  TrelvoBehaviour::Awake();
  _initialPosition = transform()->localPosition();
  Move();
}

void MoveObject::Move() {
  // Each leg takes moveCycleDuration, so a full trip there and back takes twice that.
  Engine::Tweens::LocalMove(transform(), _initialPosition + axis * moveAmplitude, moveCycleDuration)
      .SetEase(Engine::Ease::InOutSine)
      .SetLoops(-1, Engine::LoopType::Yoyo);
}

void MoveObject::StopMove() { Engine::Tweens::Kill(transform()); }

void MoveObject::OnDestroy() {
  Engine::Tweens::Kill(transform());
  TrelvoBehaviour::OnDestroy();
}

}  // namespace InkDojo
