/*
 * Hooks a click listener onto the Button of the same object when it wakes. The listener works on
 * the public fields as they stand at the click, so references changed later still take effect.
 */
#include "Demo/DemoRoundButton.h"

#include "Anim/Animator.h"
#include "App/Debug.h"
#include "Audio/AudioSource.h"
#include "Core/Reflector.h"
#include "UI/Button.h"
#include "UI/Text.h"

namespace InkDojo {

using namespace Engine;

void DemoRoundButton::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("label", label);
  r.Field("fighter", fighter);
  r.Field("trigger", trigger);
  r.Field("click", click);
  r.Field("round", round);
  r.Field("rounds", rounds);
}

std::string DemoRoundButton::RoundText(int round, int rounds) {
  return fmt::format(
      "Round <color=#2E548C>{}</color> of {}: <color=#C8372D>Combo x3!</color>\n"
      "Swipe to strike, tap to <color=#2E548C>guard</color>.",
      round, rounds);
}

void DemoRoundButton::Awake() {
  auto* button = GetComponent<Button>();
  if (!button) {
    Debug::LogError("DemoRoundButton: no Button beside it", this);
    return;
  }
  // The listener can outlive this component, so it holds a Ref and tests it before touching any
  // field.
  Ref<DemoRoundButton> self(this);
  button->onClick.AddListener([self] {
    if (!self) return;
    if (self->label) {
      // With rounds = 3 the number runs 1, 2, 3, 1. The max avoids a modulo by zero: rounds = 0
      // gives 1 every time.
      self->round = self->round % std::max(self->rounds, 1) + 1;
      self->label->text = RoundText(self->round, self->rounds);
    }
    if (self->fighter && !self->trigger.empty()) self->fighter->SetTrigger(self->trigger);
    if (self->click) self->click->PlayOneShot(self->click->clip);
  });
}

}  // namespace InkDojo
