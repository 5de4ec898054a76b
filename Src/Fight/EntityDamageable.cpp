/*
 * Keeps the hit points and life bars of a fighter and announces their changes. Damage and healing
 * are clamped first, then effects and events follow, with the static event raised before the
 * instance one. When a hit empties a bar, TakeDamage either refills it or goes on to Die, which
 * informs the listeners before it plays the death effect and schedules the destruction. Listeners
 * run synchronously inside these calls, so the order of the steps is visible to them.
 */
#include "Fight/EntityDamageable.h"

#include <algorithm>
#include <cstdint>

#include "App/Debug.h"
#include "App/Trace.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Core/Saturating.h"
#include "Fight/EnemyBehaviour.h"
#include "Frame/GameSounds.h"

namespace InkDojo {

namespace {
// Hit points arithmetic in 64 bits, so an extreme damage or heal cannot wrap.
int ClampHP(int64_t value, int maxHP) { return static_cast<int>(std::clamp<int64_t>(value, 0, std::max(maxHP, 0))); }
}  // namespace

void EntityDamageable::Reflect(Engine::Reflector& r) {
  r.Field("maxHPBase", maxHPBase);
  r.Field("addedMaxHPBonus", addedMaxHPBonus);
  r.Field("_currentHP", _currentHP);
  r.Field("destroyOnDeath", destroyOnDeath);
  r.Field("lifeCount", lifeCount);
  r.Field("currentLifeLeft", currentLifeLeft);
  r.Field("hitVFX", hitVFX);
  r.Field("healVFX", healVFX);
  r.Field("deathVFX", deathVFX);
  r.Field("hitSound", hitSound);
  r.Field("animator", animator);
}

// A negative bonus can take this below 0; the places that set hit points then use 0 as the
// maximum.
int EntityDamageable::maxHP() const { return Engine::SaturatingAdd(maxHPBase, addedMaxHPBonus); }

void EntityDamageable::SetCurrentHP(int value) { _currentHP = ClampHP(value, maxHP()); }

void EntityDamageable::Awake() {
  TrelvoBehaviour::Awake();
  animator = gameObject()->GetComponentInChildren<Engine::Animator>();
  // The triggers would go nowhere; said once here rather than on every hit.
  if (!animator)
    Engine::Debug::LogError(
        fmt::format("EntityDamageable: '{}' has no Animator; its hurt and death animations are skipped",
                    gameObject()->name),
        this);
  _currentHP = std::max(maxHP(), 0);
  currentLifeLeft = lifeCount;
}

void EntityDamageable::TakeDamage(int damage) {
  // With 10 of 50 points left, damage 25 gives -15, stored as 0; damage -100 gives 110, stored as
  // 50.
  _currentHP = ClampHP(static_cast<int64_t>(_currentHP) - damage, maxHP());
  TakeDamageEffect();
  // Listeners see 0 when a bar has just been emptied, before the refill.
  OnTakeDamage.Invoke(*this);
  onTakeDamage.Invoke();
  if (_currentHP > 0) return;
  // With two bars, the first one emptied leaves 1 and refills, the second leaves 0 and dies.
  // Damage beyond the bar is lost: the next bar starts full.
  currentLifeLeft = Engine::SaturatingAdd(currentLifeLeft, -1);
  if (currentLifeLeft <= 0) {
    Die();
    return;
  }
  // The health bar picks the refill up when its own animation ends.
  _currentHP = std::max(maxHP(), 0);
  // Raised after the refill, so these listeners read full health, not 0.
  onLoseLife.Invoke();
}

void EntityDamageable::InstantKill() {
  // Leaves currentLifeLeft as it is, so the bar count does not show that the fighter died this
  // way.
  SetCurrentHP(0);
  RaiseTakeDamage();
  TakeDamageEffect();
  Die();
}

void EntityDamageable::Heal(int heal) {
  _currentHP = ClampHP(static_cast<int64_t>(_currentHP) + heal, maxHP());
  RaiseTakeDamage();
  HealEffect();
}

void EntityDamageable::RestoreDamageable() {
  _currentHP = std::max(maxHP(), 0);
  currentLifeLeft = lifeCount;
  // The static OnTakeDamage stays silent here, so a listener for all fighters does not hear of a
  // revival.
  onTakeDamage.Invoke();
}

void EntityDamageable::UpdateLifeBarCount(int newValue) {
  lifeCount = newValue;
  currentLifeLeft = newValue;
}

void EntityDamageable::RaiseTakeDamage() {
  OnTakeDamage.Invoke(*this);
  onTakeDamage.Invoke();
}

void EntityDamageable::Die() {
  // Written before the listeners run, so a boss's "death" entry precedes the "dojo" entry its
  // listener writes.
  if (Engine::Trace::IsOpen()) {
    const EnemyBehaviour* enemy = GetComponent<EnemyBehaviour>();
    Engine::Trace::Write("death", {{"target", gameObject()->Path()}, {"boss", enemy && enemy->isBoss}});
  }
  OnDie.Invoke(*this);
  onDie.Invoke();
  DieEffect();
}

void EntityDamageable::FireTrigger(int id) {
  if (animator) animator->SetTrigger(id);
}

void EntityDamageable::TakeDamageEffect() {
  if (hitVFX) hitVFX->Play();
  if (!hitSound.empty()) GameSounds::Effect(hitSound);
  FireTrigger(_hurtTriggerId);
}

void EntityDamageable::HealEffect() {
  if (healVFX) healVFX->Play();
}

void EntityDamageable::DieEffect() {
  if (deathVFX) deathVFX->Play();
  FireTrigger(_deathTriggerId);
  // The object stays for the delay after the listeners have run, and still accepts calls in that
  // time.
  if (destroyOnDeath) Engine::Object::Destroy(gameObject(), DESTROY_DELAY);
}

}  // namespace InkDojo
