/*
 * Connects the retry button to a change to Home that passes the interstitial gate first.
 */
#include "Frame/MenuLose.h"

#include "Core/Reflector.h"
#include "Frame/MenuNavigation.h"

namespace InkDojo {

void MenuLose::Reflect(Engine::Reflector& r) { r.Field("bRetry", bRetry); }

void MenuLose::Start() {
  _retry = Bind(bRetry, "bRetry", [this] { MenuNavigation::GoTo(*this, GameStateMachine::States::Home); });
}

}  // namespace InkDojo
