/*
 * Opens the keyboard and polls it once a frame in a routine started on the owner, which shares
 * ownership of the keyboard until the wait ends.
 */
#include "Frame/KeyboardPrompt.h"

#include <utility>

#include "Core/Behaviour.h"
#include "Services/Keyboard.h"

namespace InkDojo {

void KeyboardPrompt::Open(Engine::Behaviour& owner, std::function<void(const std::string&)> action,
                          const Engine::KeyboardRequest& request) {
  std::shared_ptr<Engine::OnScreenKeyboard> keyboard = Engine::Keyboard::Current().Open(request);
  if (keyboard) owner.StartRoutine(WaitDone(std::move(keyboard), std::move(action)));
}

Engine::Routine KeyboardPrompt::WaitDone(std::shared_ptr<Engine::OnScreenKeyboard> keyboard,
                                         std::function<void(const std::string&)> action) {
  while (true) {
    // Waiting comes first, so the action is not called from inside Open.
    co_await Engine::NextFrame();
    if (keyboard->active()) continue;
    // An empty action is allowed; the routine then just ends.
    if (keyboard->status() == Engine::OnScreenKeyboard::Status::Done && action) action(keyboard->text());
    co_return;
  }
}

}  // namespace InkDojo
