#pragma once

#include <string>

#include "Core/Behaviour.h"
#include "Core/Vector3.h"

namespace InkDojo {

// Keeps the demo alive on game time: clouds drift sideways, fighters bob.
class DemoMotion : public Engine::Behaviour {
 public:
  float drift = 0;  // world units per second
  float bob = 0;    // height of the bob in world units

  void Reflect(Engine::Reflector& r) override;
  std::string TypeName() const override { return "DemoMotion"; }

 protected:
  void Start() override;
  void Update() override;

 private:
  Engine::Vector3 _origin;
};

}  // namespace InkDojo
