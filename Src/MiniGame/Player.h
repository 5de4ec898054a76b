#pragma once

#include <vector>

#include "Anim/Animator.h"
#include "Core/Color.h"
#include "Core/Event.h"
#include "Core/Ref.h"
#include "Core/Transform.h"
#include "Frame/TrelvoBehaviour.h"
#include "Progression/UpgradeType.h"
#include "Render/SpriteRenderer.h"

namespace InkDojo {

// The player's fighter; the shared reference `player`.
//
// Partial: it registers itself, offers ResetPlayer, which restores nothing
// yet, and plays the purchase animation of an upgrade. The stroke input,
// hits, upgrade bonuses and fight animations come with the mini-game.
class Player : public TrelvoBehaviour {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::GAME_INSTANCE;

  // Raised by an upgrade button once the new level is stored; the skins
  // listen here.
  Engine::Event<UpgradeType> onUpgrade;

  // Called by the game root when a stage is prepared.
  void ResetPlayer();
  int resetCount = 0;

  // The fighter's squash and the upgrade effect in the upgrade's colour.
  void UpgradeAnimation(UpgradeType upgradeType);

  int HookOrder() const override { return HOOK_ORDER; }
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;

 private:
  Engine::Ref<Engine::Transform> _visual;
  Engine::Ref<Engine::Animator> _upgradeVFX;
  Engine::Ref<Engine::SpriteRenderer> _upgradeRenderer;
  // Entry upgradeType - 1: LongerTimer, HealthUp, GoldEarningsUp, AttackUp.
  std::vector<Engine::Color> _upgradeColors;
};

}  // namespace InkDojo
