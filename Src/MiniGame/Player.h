#pragma once

#include <memory>
#include <vector>

#include "Anim/Animator.h"
#include "Core/Color.h"
#include "Core/Event.h"
#include "Core/Prefab.h"
#include "Core/Ref.h"
#include "Core/Transform.h"
#include "Core/Vector3.h"
#include "Frame/TrelvoBehaviour.h"
#include "Progression/UpgradeType.h"
#include "Render/SpriteRenderer.h"

namespace InkDojo {

class EntityDamageable;
class EntityDamager;
class MiniGamePanel;
class TargetBase;

// The player's fighter; the shared reference `player`. It reads the pointer,
// turns one continuous finger movement into a stroke, counts the hits the
// stroke gathers on attack dots and tells the game when a stroke starts and
// ends. It also carries the fighter's health and attack for the fight loop,
// sets their upgrade bonuses, plays the purchase animation and spawns the
// floating hit counters.
//
// A stroke ends on lift, on an obstacle, on the finisher (the last attack
// dot completed) or when the panel's countdown runs out. blockTouch is a
// separate switch others set: while it is on, the frame tick does nothing,
// so a stroke in progress is frozen but not ended.
class Player : public TrelvoBehaviour {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::GAME_INSTANCE;
  static constexpr Engine::Color FINISHER_FLASH{0, 0.75f, 0, 1};
  static constexpr float FINISHER_FLASH_INTENSITY = 0.3f;

  // Why a stroke ended; the trace names it.
  enum class StrokeEnd { Lift, Obstacle, Finisher, TimeUp };

  // A stroke starts; the panel starts its countdown.
  Engine::Event<> onMouseDown;
  // A stroke ends; the countdown stops, plain and obstacle dots reset and
  // the fight loop starts its attack phase, inside this call.
  Engine::Event<> onMouseUp;
  // Raised by the upgrade button after a purchase; the skins listen here.
  Engine::Event<UpgradeType> onUpgrade;

  // Hits of the current stroke; the fight loop sets it back to 0 once the
  // attacks that follow are over.
  int touchedAttackTargetCount = 0;
  // Attack dots that need more touches and that the finger has not left
  // since their last counted touch.
  std::vector<Engine::Ref<TargetBase>> touchedTargets;
  // On the same object, found at creation.
  Engine::Ref<EntityDamager> damager;
  Engine::Ref<EntityDamageable> damageable;
  bool isTouching = false;
  bool blockTouch = false;
  // The pointer in screen pixels (z 0) as last read for the stroke.
  Engine::Vector3 touchPosition;
  // True when no line sample is pending.
  bool canUpdateLine = false;

  // Starts a stroke at the pointer.
  void MouseDownAction();
  // Ends the stroke. A second end within the same hit-test pass (an obstacle
  // then the last attack dot) raises nothing: one stroke, one attack phase.
  void MouseUpAction(StrokeEnd reason = StrokeEnd::Lift);
  // One touch of an attack dot: a hit, and the finisher once every attack
  // dot is complete.
  void AddTouchedTarget(TargetBase* target);

  // A floating "HIT xn" counter above a world position, under the stage.
  void GenerateHitText(int hitNumber, Engine::Vector3 targetPosition);
  // The squash of the fighter and the upgrade effect in the upgrade's colour.
  void UpgradeAnimation(UpgradeType upgradeType);
  // The upgrade bonuses and full health; the game root calls it when a stage
  // is prepared.
  void ResetPlayer();

  int HookOrder() const override { return HOOK_ORDER; }
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Playing, in the fight's drawing phase, and input not blocked.
  bool AcceptsInput() const;
  MiniGamePanel* Panel() const;
  void UpdateLine();
  // Attack dots the finger has left count again on their next contact; their
  // look stays as it is.
  void ReleaseLeftTargets(MiniGamePanel& panel);

  int UpgradeLevel(UpgradeType type) const;
  // Where the dot stands in the panel's list of the preset laid out now.
  size_t DotPlace(const TargetBase* target) const;

  int _addedMaxHPPerUpgradeLevel = 20;
  int _addedBaseAttackPerUpgradeLevel = 2;
  std::shared_ptr<Engine::Prefab> _hitTextPrefab;
  // The root of the fighter's picture, squashed by the upgrade animation.
  Engine::Ref<Engine::Transform> _visual;
  Engine::Ref<Engine::Animator> _upgradeVFX;
  Engine::Ref<Engine::SpriteRenderer> _upgradeRenderer;
  // One per upgrade: entry UpgradeType - 1.
  std::vector<Engine::Color> _upgradeColors;

  Engine::Connection _timeUp;
  // Set while the panel's hit test runs, so an end of the stroke in it is told once.
  bool _inHitTest = false;
};

}  // namespace InkDojo
