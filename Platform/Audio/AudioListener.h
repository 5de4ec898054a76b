#pragma once

#include <string>

#include "Core/Behaviour.h"

namespace Engine {

// Where the game hears from: usually on the camera. Sources measure their
// distance roll-off from the first enabled listener.
class AudioListener : public Behaviour {
 public:
 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;
};

}  // namespace Engine
