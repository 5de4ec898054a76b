#pragma once

#include "Core/Vector3.h"
#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

// Moves its object back and forth along `axis` (in the parent's space) from
// where it was created, one leg every moveCycleDuration seconds, for as long
// as it exists or until stopped.
class MoveObject : public TrelvoBehaviour {
 public:
  float moveAmplitude = 1;
  float moveCycleDuration = 1;
  // Not normalised: the far end is axis x moveAmplitude away.
  Engine::Vector3 axis;

  // Stops the motion where it is.
  void StopMove();

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Move();

  Engine::Vector3 _initialPosition;
};

}  // namespace InkDojo
