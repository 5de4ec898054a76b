#pragma once

#include <memory>
#include <string>

#include "Core/Behaviour.h"
#include "Core/Color.h"
#include "Core/Vector2.h"

namespace Engine {
class Texture2D;
}

namespace InkDojo {

// A brush stroke laid down as dabs: `dabs` raw images along one S-shaped
// wave from `start`, `length` wide, thick in the middle and thin at both
// ends, each turned along the stroke. Built under its own rectangle when it
// wakes; all dabs share one soft round texture, so they draw in one call.
class DemoStroke : public Engine::Behaviour {
 public:
  int dabs = 500;
  Engine::Vector2 start{180, 1500};
  float length = 900;
  float amplitude = 150;
  float minSize = 8;
  float maxSize = 52;
  Engine::Color color{0.08f, 0.08f, 0.10f, 1};

  void Reflect(Engine::Reflector& r) override;
  std::string TypeName() const override { return "DemoStroke"; }

 protected:
  void Awake() override;

 private:
  static std::shared_ptr<Engine::Texture2D> MakeDab();
};

}  // namespace InkDojo
