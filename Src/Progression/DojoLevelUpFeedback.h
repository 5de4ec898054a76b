#pragma once

#include "Core/Ref.h"
#include "Core/Transform.h"
#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

// The short celebration of a new dojo level on the home screen: it grows,
// a light streak sweeps across it, it shrinks away and hides.
//
// Showing it while hidden runs Display twice, nested (the activation runs
// the enable hook, which displays again): the outer run completes the inner
// run's grow at once, which starts the sweep straight away, and then starts
// its own grow.
class DojoLevelUpFeedback : public TrelvoBehaviour {
 public:
  static constexpr float START_SCALE = 0.1f;
  static constexpr float GROW_DURATION = 1.0f;
  static constexpr float LIGHT_FROM_X = -600.0f;
  static constexpr float LIGHT_TO_X = 600.0f;
  static constexpr float SWEEP_DURATION = 0.5f;
  static constexpr float SHRINK_DURATION = 1.0f;

  Engine::Ref<Engine::Transform> iLight;

  void Display() override;

  void Reflect(Engine::Reflector& r) override;

 protected:
  void OnEnable() override;

 private:
  void SweepLight();
  void Shrink();
};

}  // namespace InkDojo
