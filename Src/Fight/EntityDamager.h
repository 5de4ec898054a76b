#pragma once

#include <functional>
#include <vector>

#include "Anim/Animator.h"
#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

class EntityDamageable;

// The attack of a fighter: the damage of one hit, and timed hits on an
// EntityDamageable. A hit returns at once; its damage and completion action
// come when its timing tween ends, or at once when this attacker starts its
// next hit first (the finishing sweep relies on that).
class EntityDamager : public TrelvoBehaviour {
 public:
  static constexpr float ATTACK_DURATION = 0.2f;
  static constexpr float ONE_SHOT_DURATION = 0.4f;
  static constexpr float SHAKE_DURATION = 0.15f;
  static constexpr float SHAKE_STRENGTH = 0.1f;
  static constexpr float ONE_SHOT_SHAKE_DURATION = 0.25f;
  static constexpr float ONE_SHOT_SHAKE_STRENGTH = 0.25f;
  static constexpr int SHAKE_VIBRATO = 30;
  static constexpr float SHAKE_RANDOMNESS = 90.0f;

  int baseAttack = 10;
  // Set at run time by the owner: upgrades, stage scaling.
  int addedBaseAttack = 0;
  float attackMultiplier = 1;
  float attackFactorPerWave = 1;

  int totalBaseAttack() const;
  // One ordinary hit in the current wave, rounded half to even.
  int attack() const;
  // The damage of one hit for a given base and wave, as `attack` computes it.
  static int AttackFor(int totalBaseAttack, float attackMultiplier, float attackFactorPerWave, int wave);

  // With `canKill` false a target keeps at least 1 hit point (one at 0 takes 0).
  void Attack(EntityDamageable* target, bool isAnimated, bool canKill,
              std::function<void()> endOfAttackAction = nullptr);
  // Deals the target's whole maxHP: exactly one life bar. `canKill` is ignored.
  void AttackOneShot(EntityDamageable* target, bool isAnimated, bool canKill,
                     std::function<void()> endOfAttackAction = nullptr);

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;

 private:
  void Animate(int attackType);
  // Lands this attacker's previous hit now, then times the next one.
  void StartHit(Engine::Ref<EntityDamageable> target, float duration, bool oneShot, bool canKill,
                std::function<void()> endOfAttackAction);
  void Land(EntityDamageable* target, bool oneShot, bool canKill);

  std::vector<Engine::Ref<Engine::Animator>> _attackVFXAnimators;
  Engine::Ref<Engine::Animator> _animator;
  const int _attackTriggerId = Engine::Animator::StringToHash("Attack");
  const int _attackTypeId = Engine::Animator::StringToHash("AttackType");
};

}  // namespace InkDojo
