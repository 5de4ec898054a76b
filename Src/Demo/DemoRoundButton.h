#pragma once

#include <string>

#include "Core/Behaviour.h"
#include "Core/Ref.h"

namespace Engine {
class Animator;
class AudioSource;
class Text;
}  // namespace Engine

namespace InkDojo {

// Beside a Button: each click moves `label` on to the next of `rounds`
// rounds, fires `trigger` on the `fighter` animator and plays the clip of
// `click` once (each of them optional).
class DemoRoundButton : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Text> label;
  Engine::Ref<Engine::Animator> fighter;
  std::string trigger;
  Engine::Ref<Engine::AudioSource> click;
  int round = 1;
  int rounds = 3;

  static std::string RoundText(int round, int rounds);

  void Reflect(Engine::Reflector& r) override;
  std::string TypeName() const override { return "DemoRoundButton"; }

 protected:
  void Awake() override;
};

}  // namespace InkDojo
