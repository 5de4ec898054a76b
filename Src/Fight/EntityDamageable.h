#pragma once

#include <string>

#include "Anim/Animator.h"
#include "Anim/ParticleSystem.h"
#include "Core/Event.h"
#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

// Health with life bars, on the player's fighter and on every enemy. Hit
// points stay within 0 .. maxHP; emptying a bar with bars left refills it at
// once, emptying the last one runs the death. Nothing stops calls after
// death: a fighter at 0 struck again loses a bar again and dies again.
class EntityDamageable : public TrelvoBehaviour {
 public:
  static constexpr float DESTROY_DELAY = 2.0f;

  // Every instance reports here too: damage, instant kill and heal; death.
  static inline Engine::Event<EntityDamageable&> OnTakeDamage;
  static inline Engine::Event<EntityDamageable&> OnDie;

  // Any change of hit points (damage, instant kill, heal, restore).
  Engine::Event<> onTakeDamage;
  Engine::Event<> onDie;
  // One bar used up and the next one started.
  Engine::Event<> onLoseLife;

  int maxHPBase = 0;
  // Set at run time by the owner: upgrades, stage and wave scaling.
  int addedMaxHPBonus = 0;
  bool destroyOnDeath = false;
  int lifeCount = 1;
  int currentLifeLeft = 0;
  Engine::Ref<Engine::ParticleSystem> hitVFX;
  Engine::Ref<Engine::ParticleSystem> healVFX;
  Engine::Ref<Engine::ParticleSystem> deathVFX;
  // The effect key played with every hit taken (empty: none).
  std::string hitSound;
  Engine::Ref<Engine::Animator> animator;

  int maxHP() const;
  bool isDead() const { return _currentHP <= 0; }
  int currentHP() const { return _currentHP; }
  // Stored within 0 .. maxHP.
  void SetCurrentHP(int value);

  // A negative damage heals, up to maxHP.
  void TakeDamage(int damage);
  // Ends the fighter whatever bars it has left.
  void InstantKill();
  void Heal(int heal);
  // Full health and every bar back; how the player is revived.
  void RestoreDamageable();
  // Raises nothing; bosses get their extra bars this way.
  void UpdateLifeBarCount(int newValue);

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;

  // Slots a fighter type may change.
  virtual void TakeDamageEffect();
  virtual void HealEffect();
  virtual void DieEffect();

 private:
  void Die();
  void RaiseTakeDamage();
  void FireTrigger(int id);

  const int _deathTriggerId = Engine::Animator::StringToHash("Death");
  const int _hurtTriggerId = Engine::Animator::StringToHash("Hurt");
  int _currentHP = 0;
};

}  // namespace InkDojo
