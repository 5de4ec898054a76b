#pragma once

#include "Core/Color.h"
#include "MiniGame/TargetBase.h"

namespace InkDojo {

// A dot that ends the stroke at once, blocks input for the rest of the
// drawing phase and shakes the panel under a red flash. It never counts as
// a hit.
class ObstacleTarget : public TargetBase {
 public:
  static constexpr float SHAKE_INTENSITY = 75;
  static constexpr Engine::Color FLASH_COLOR{0.75f, 0, 0, 1};
  static constexpr float FLASH_INTENSITY = 0.3f;
  static constexpr Engine::Color TOUCHED_COLOR{0.5f, 0, 0, 1};

  void OnTouchEffect() override;

 protected:
  void Awake() override;
  void ActivateTouchFeedback() override;
  void DeactivateTouchFeedback() override;

 private:
  // The image's colour at creation, which the untouched look returns to.
  Engine::Color _initialColor;
};

}  // namespace InkDojo
