/*
 * Adds the dot's touches to the panel's total at start; on a touch, gives the feedback only if the
 * dot was not touched yet, then hands it to the player either way.
 */
#include "MiniGame/AttackTarget.h"

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "MiniGame/MiniGamePanel.h"
#include "MiniGame/Player.h"

namespace InkDojo {

void AttackTarget::Start() {
  if (MiniGamePanel* panel = Panel("counting its touches")) panel->totalAttackTargetsCount += touchNeeded;
}

void AttackTarget::OnTouchEffect() {
  if (!isTouched) {
    isTouched = true;
    TouchFeedback(true);
  }
  if (Player* p = player().Get())
    p->AddTouchedTarget(this);
  else
    Engine::Debug::LogError(fmt::format("{}: no Player; the touch counts no hit", gameObject()->Path()), this);
}

}  // namespace InkDojo
