#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Services/OnScreenKeyboard.h"
#include "Time/Routine.h"

namespace Engine {
class Behaviour;
}

namespace InkDojo {

// The on-screen keyboard for a game component: opens it and, once the player
// confirms, hands the typed text to the action. Cancelling, losing focus or a
// keyboard that cannot open calls nothing. The wait is a routine of the
// component, so it ends for good with it.
class KeyboardPrompt {
 public:
  static void Open(Engine::Behaviour& owner, std::function<void(const std::string&)> action,
                   const Engine::KeyboardRequest& request);

 private:
  // By-value parameters: nothing the wait uses can dangle.
  static Engine::Routine WaitDone(std::shared_ptr<Engine::OnScreenKeyboard> keyboard,
                                  std::function<void(const std::string&)> action);
};

}  // namespace InkDojo
