#include <cstdio>

#include "App/EngineLoop.h"
#include "Core/Behaviour.h"
#include "Core/GameObject.h"
#include "Core/Transform.h"
#include "Time/Time.h"

namespace {

// Until the window exists, `inkdojo` shows the engine on the console: a
// routine ticking on game time while the frame loop runs at a fixed step.
class Metronome : public Engine::Behaviour {
 protected:
  void Start() override { StartRoutine(Beat()); }
  Engine::Routine Beat() {
    for (int i = 1; i <= 3; ++i) {
      co_await Engine::Wait(0.5);
      std::printf("beat %d at %.2f s (frame %lld)\n", i, static_cast<double>(Engine::Time::time()),
                  static_cast<long long>(Engine::Time::frameCount()));
    }
    Engine::EngineLoop::Current()->Quit();
  }
};

}  // namespace

int main() {
  Engine::EngineLoop engine;
  Engine::GameObject::Create("Metronome")->AddComponent<Metronome>();
  engine.RunFrames(1000, 1.0 / 60.0);
  std::printf("stopped after %lld frames\n", static_cast<long long>(engine.clock.frameCount));
  return 0;
}
