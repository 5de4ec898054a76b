/*
 * Keeps a life bar in step with the EntityDamageable above it. Each damage event starts a tween of
 * the slider towards the current hit points; when it ends, OnValueReached hides the bar of a dead
 * owner or, if a life was used up, refills and recolours it. _currentIndex holds the life count
 * last drawn, and comparing it with the owner's count is how a used-up bar is noticed. Changes of
 * the game state show or hide the object as well.
 */
#include "Fight/HealthBar.h"

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Fight/EntityDamageable.h"
#include "Frame/Game.h"
#include "Frame/GameStateMachine.h"
#include "Tween/Tweens.h"

namespace InkDojo {

void HealthBar::Reflect(Engine::Reflector& r) {
  r.Field("iBackground", iBackground);
  r.Field("iFill", iFill);
  r.Field("barColors", barColors);
  r.Field("_owner", _owner);
  r.Field("_slider", _slider);
  r.Field("_currentValue", _currentValue);
  r.Field("_currentIndex", _currentIndex);
  r.Field("hitBarVFX", hitBarVFX);
}

void HealthBar::Awake() {
  TrelvoBehaviour::Awake();
  _slider = gameObject()->GetComponentInChildren<Engine::Slider>(true);
  _owner = gameObject()->GetComponentInParent<EntityDamageable>();
  if (!_slider || !_owner) {
    Engine::Debug::LogError(fmt::format("HealthBar: '{}' has no {}; the bar stays as it is", gameObject()->name,
                                        !_slider ? "Slider below it" : "EntityDamageable above it"),
                            this);
    return;
  }
  _ownerChanged = _owner->onTakeDamage.Connect([this] { UpdateBar(); });
}

void HealthBar::Start() {
  ResetBar();
  SetBarsColors();
  // Connected before the object may be switched off below, because this event is what switches it
  // on again when a stage starts.
  if (game() && game()->StateMachine())
    _stateChanged =
        game()->StateMachine()->onStateChanged.Connect([this](GameStateMachine::States) { OnStateChanged(); });
  // The fighter's own hit points may not be set up yet; only the screen decides here.
  if (!InFight()) gameObject()->SetActive(false);
}

bool HealthBar::InFight() const {
  if (!game() || !game()->StateMachine()) return true;
  return game()->StateMachine()->IsCurrentState(GameStateMachine::States::Playing);
}

void HealthBar::OnStateChanged() {
  if (_owner) gameObject()->SetActive(InFight() && _owner->currentHP() > 0);
}

void HealthBar::ResetBar() {
  if (!_slider || !_owner) return;
  _slider->SetMaxValue(static_cast<float>(_owner->maxHP()));
  _currentValue = _slider->maxValue();
  _slider->SetValue(_currentValue);
  _currentIndex = _owner->currentLifeLeft;
}

void HealthBar::SetBarsColors() {
  if (!_owner) return;
  _currentIndex = _owner->currentLifeLeft;
  // With 2 lives left the fill takes entry 2 and the background entry 1, so the table needs 3
  // entries.
  const int fill = _currentIndex, background = _currentIndex - 1;
  if (background < 0 || fill >= static_cast<int>(barColors.size())) {
    Engine::Debug::LogError(fmt::format("HealthBar: '{}': barColors has {} entries, {} life bars need {}; the "
                                        "colours are left as they are",
                                        gameObject()->name, barColors.size(), fill, fill + 1),
                            this);
    return;
  }
  if (iFill) iFill->color = barColors[static_cast<size_t>(fill)];
  if (iBackground) iBackground->color = barColors[static_cast<size_t>(background)];
}

void HealthBar::UpdateBar() {
  if (!_slider || !_owner) return;
  _slider->SetMaxValue(static_cast<float>(_owner->maxHP()));
  _currentValue = static_cast<float>(_owner->currentHP());
  // Two tweens must not drive one slider. The new one starts from the value now shown, so quick
  // hits run on without a jump.
  Engine::Tweens::Kill(_slider.Get(), false);
  Engine::Ref<Engine::Slider> slider = _slider;
  // The tween may outlast this bar, so its callbacks test Refs instead of using `this`.
  Engine::Ref<HealthBar> self = this;
  Engine::Tweens::To(
      slider.Get(), [slider] { return slider ? slider->value() : 0.0f; },
      [slider](float v) {
        if (slider) slider->SetValue(v);
      },
      _currentValue, UPDATE_DURATION)
      .OnComplete([self] {
        if (self) self->OnValueReached();
      });
}

void HealthBar::OnValueReached() {
  if (!_owner) return;
  const bool alive = _owner->currentHP() > 0;
  gameObject()->SetActive(alive && InFight());
  // If 2 was drawn and the owner now has 1 life left, the code below runs; ResetBar then stores 1,
  // so the next hit on the same life stops here.
  if (_currentIndex == _owner->currentLifeLeft || !alive) return;
  // A bar was used up and the next one is full: flash, refill, recolour.
  if (hitBarVFX) {
    hitBarVFX->gameObject()->SetActive(true);
    hitBarVFX->SetTrigger("Hit");
  }
  ResetBar();
  SetBarsColors();
}

}  // namespace InkDojo
