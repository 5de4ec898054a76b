#pragma once

#include <string>

#include "Core/Behaviour.h"
#include "Core/Ref.h"

namespace Engine {
class Text;
}

namespace InkDojo {

// Beside a Button: each click moves `label` on to the next of `rounds`
// rounds.
class DemoRoundButton : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Text> label;
  int round = 1;
  int rounds = 3;

  static std::string RoundText(int round, int rounds);

  void Reflect(Engine::Reflector& r) override;
  std::string TypeName() const override { return "DemoRoundButton"; }

 protected:
  void Awake() override;
};

}  // namespace InkDojo
