/*
 * Turns an attack into an animation and a delayed hit. Attack and AttackOneShot start the
 * animators, then StartHit runs a tween on the fighter's own transform as a timer; when it
 * completes, Land shakes the camera and applies the damage, and the caller's action follows. That
 * tween is the only record of a pending hit, so killing tweens on this transform either lands the
 * hit early or drops it. The damage is worked out at the landing, from the wave current at that
 * moment.
 */
#include "Fight/EntityDamager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "App/Debug.h"
#include "App/Random.h"
#include "App/Trace.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Core/Saturating.h"
#include "Fight/Cam.h"
#include "Fight/EntityDamageable.h"
#include "Fight/Map.h"
#include "Frame/Game.h"
#include "Tween/Tweens.h"

namespace InkDojo {

namespace {

// Nearest integer, halves to the even neighbour (the default rounding mode),
// kept inside the range of an int.
int RoundHalfToEven(float v) {
  // NaN would slip through both comparisons below and make the cast undefined.
  if (std::isnan(v)) return 0;
  float r = std::nearbyint(v);
  if (r >= 2147483520.0f) return INT_MAX;  // the largest float below 2^31
  if (r <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(r);
}

}  // namespace

void EntityDamager::Reflect(Engine::Reflector& r) {
  r.Field("baseAttack", baseAttack);
  r.Field("addedBaseAttack", addedBaseAttack);
  r.Field("attackMultiplier", attackMultiplier);
  r.Field("attackFactorPerWave", attackFactorPerWave);
  r.Field("_attackVFXAnimators", _attackVFXAnimators);
  r.Field("_animator", _animator);
}

void EntityDamager::Awake() {
  TrelvoBehaviour::Awake();
  _animator = gameObject()->GetComponentInChildren<Engine::Animator>();
  if (!_animator)
    Engine::Debug::LogError(
        fmt::format("EntityDamager: '{}' has no Animator; its attack animations are skipped", gameObject()->name),
        this);
}

int EntityDamager::totalBaseAttack() const { return Engine::SaturatingAdd(baseAttack, addedBaseAttack); }

int EntityDamager::AttackFor(int totalBase, float multiplier, float factorPerWave, int wave) {
  const float t = static_cast<float>(totalBase);
  const float w = static_cast<float>(wave);
  // The wave adds a share of the base before the multiplier applies. Base 10, factor 1.25, wave 2
  // and multiplier 1.5 give 1.5 x (5 + 10) = 22.5, rounded to 22. A factor of 1 or wave 0 adds
  // nothing.
  const float v = multiplier * ((factorPerWave - 1.0f) * t * w + t);
  return RoundHalfToEven(v);
}

int EntityDamager::attack() const {
  const Game* root = game().Get();
  // Without a game or a map the wave counts as 0, which leaves just base times multiplier.
  const int wave = root && root->map ? root->map->currentWave : 0;
  return AttackFor(totalBaseAttack(), attackMultiplier, attackFactorPerWave, wave);
}

void EntityDamager::Attack(EntityDamageable* target, bool isAnimated, bool canKill,
                           std::function<void()> endOfAttackAction) {
  // Drawn on every call, animated or not, so a seed replays the same fight.
  const int attackType = Engine::Random::Current().Range(0, 2);
  if (isAnimated) Animate(attackType);
  StartHit(target, ATTACK_DURATION, false, canKill, std::move(endOfAttackAction));
}

void EntityDamager::AttackOneShot(EntityDamageable* target, bool isAnimated, bool canKill,
                                  std::function<void()> endOfAttackAction) {
  // The type is fixed at 0 and no random number is drawn, so a one-shot does not shift the
  // sequence that Attack draws from.
  if (isAnimated) Animate(0);
  StartHit(target, ONE_SHOT_DURATION, true, canKill, std::move(endOfAttackAction));
}

void EntityDamager::Animate(int attackType) {
  if (_animator) {
    _animator->SetTrigger(_attackTriggerId);
    _animator->SetInteger(_attackTypeId, attackType);
  }
  const size_t k = static_cast<size_t>(attackType);
  // A negative type becomes a huge size_t, so this one comparison rejects both ends of the range.
  if (k >= _attackVFXAnimators.size() || !_attackVFXAnimators[k]) {
    Engine::Debug::LogError(fmt::format("EntityDamager: '{}' has no attack effect {} in _attackVFXAnimators; "
                                        "the effect is skipped",
                                        gameObject()->name, attackType),
                            this);
    return;
  }
  Engine::Animator* effect = _attackVFXAnimators[k].Get();
  effect->gameObject()->SetActive(true);
  effect->SetTrigger(_attackTriggerId);
}

// Completing the previous hit can run its callback, and so its caller's action, inside this call
// before the new tween starts. The target is taken as a Ref because that callback may destroy it.
void EntityDamager::StartHit(Engine::Ref<EntityDamageable> target, float duration, bool oneShot, bool canKill,
                             std::function<void()> endOfAttackAction) {
  Engine::Transform* self = transform();
  // A previous hit still in the air lands now: its shake, damage and action.
  Engine::Tweens::Kill(self, true);
  Engine::Ref<EntityDamager> attacker = this;
  // A jump of height 0 onto itself: the fighter stays put, the tween only
  // times the impact; the visible blow is the animator's.
  Engine::Tweens::Jump(self, self->position(), 0.0f, 1, duration)
      .SetEase(Engine::Ease::Linear)
      .OnComplete([attacker, target, oneShot, canKill, action = std::move(endOfAttackAction)] {
        // If the attacker is gone, neither the damage nor the action happens. If only the target
        // is gone, or was null from the start, the action still runs, so a caller waiting for the
        // end of the attack is not left hanging.
        if (!attacker) return;
        if (target) attacker->Land(target.Get(), oneShot, canKill);
        if (action) action();
      });
}

void EntityDamager::Land(EntityDamageable* struck, bool oneShot, bool canKill) {
  // Listeners run inside TakeDamage and may destroy the target, so a Ref is kept and tested again
  // before the trace reads it.
  Engine::Ref<EntityDamageable> target = struck;
  if (Cam* shared = cam().Get())
    Engine::Tweens::ShakePosition(shared->transform(), oneShot ? ONE_SHOT_SHAKE_DURATION : SHAKE_DURATION,
                                  oneShot ? ONE_SHOT_SHAKE_STRENGTH : SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS,
                                  false, true, Engine::ShakeRandomnessMode::Full);
  // A one-shot deals a full bar whatever the attack value. It empties the current bar only: a boss
  // with bars left is refilled and lives on.
  int damage = oneShot ? target->maxHP() : attack();
  // Without canKill at least 1 point is left: at 10 points, damage 25 becomes 9, and at 1 point it
  // becomes 0. The outer max also stops negative damage from healing. One-shots ignore canKill.
  if (!oneShot && !canKill) damage = std::max(0, std::min(damage, target->currentHP() - 1));
  target->TakeDamage(damage);
  // These values are read after the hit, so when a bar was used up "hp" shows the refilled bar and
  // "lives" the reduced count.
  if (target && Engine::Trace::IsOpen())
    Engine::Trace::Write("hit", {{"attacker", gameObject()->Path()},
                                 {"target", target->gameObject()->Path()},
                                 {"damage", damage},
                                 {"hp", target->currentHP()},
                                 {"lives", target->currentLifeLeft},
                                 {"finisher", oneShot}});
}

}  // namespace InkDojo
