/*
 * Turns pointer input into strokes and carries the fighter's upgrade bonuses and effects. On each
 * accepted frame Update handles press and release, lets the panel hit-test the finger, releases
 * the dots it has left and schedules a line sample. Attack touches come back through
 * AddTouchedTarget while that hit test is still running. Every end of a stroke goes through
 * MouseUpAction, which tells the listeners and forgets the pending dots. The hit count is not
 * reset here, because the fight loop still needs it after the stroke.
 */
#include "MiniGame/Player.h"

#include <string>

#include "App/Debug.h"
#include "App/Trace.h"
#include "Core/GameObject.h"
#include "Core/Instantiator.h"
#include "Core/Quaternion.h"
#include "Core/Reflector.h"
#include "Fight/EntityDamageable.h"
#include "Fight/EntityDamager.h"
#include "Fight/GameLoop.h"
#include "Fight/HitFloatingText.h"
#include "Fight/Map.h"
#include "Frame/Game.h"
#include "Frame/GameHaptics.h"
#include "Frame/GameSounds.h"
#include "Frame/TrelvoCollectionExtensions.h"
#include "Input/Input.h"
#include "MiniGame/MiniGamePanel.h"
#include "MiniGame/TargetBase.h"
#include "Progression/MenuUpgrade.h"
#include "Tween/Tweens.h"

namespace InkDojo {

namespace {

// Pitch added for each earlier hit: the first hit plays at 1, the sixth at 1 + 0.06 x 5 = 1.3.
constexpr float DOT_PITCH_STEP = 0.06f;
constexpr float DOT_HAPTIC_DELTA = 0.03f;

const char* ReasonName(Player::StrokeEnd reason) {
  switch (reason) {
    case Player::StrokeEnd::Lift: return "lift";
    case Player::StrokeEnd::Obstacle: return "obstacle";
    case Player::StrokeEnd::Finisher: return "finisher";
    case Player::StrokeEnd::TimeUp: return "timeUp";
  }
  // Reached only by a value outside the enum.
  return "lift";
}

Engine::Vector3 PointerPosition() {
  Engine::Vector2 p = Engine::Input::Current().pointerPosition();
  return {p.x, p.y, 0};
}

}  // namespace

void Player::Reflect(Engine::Reflector& r) {
  r.Field("_addedMaxHPPerUpgradeLevel", _addedMaxHPPerUpgradeLevel);
  r.Field("_addedBaseAttackPerUpgradeLevel", _addedBaseAttackPerUpgradeLevel);
  r.Field("_hitTextPrefab", _hitTextPrefab);
  r.Field("touchedAttackTargetCount", touchedAttackTargetCount);
  r.Field("isTouching", isTouching);
  r.Field("blockTouch", blockTouch);
  r.Field("touchPosition", touchPosition);
  r.Field("canUpdateLine", canUpdateLine);
  r.Field("_visual", _visual);
  r.Field("_upgradeVFX", _upgradeVFX);
  r.Field("_upgradeRenderer", _upgradeRenderer);
  r.Field("_upgradeColors", _upgradeColors);
}

void Player::Awake() {
  TrelvoBehaviour::Awake();
  // Publishes the shared reference at creation, because the dots look it up in their Start to
  // subscribe to onMouseUp.
  SetPlayer(this);
  damager = GetComponent<EntityDamager>();
  damageable = GetComponent<EntityDamageable>();
  if (!damager || !damageable)
    Engine::Debug::LogError(fmt::format("Player: '{}' lacks its {}; the fight skips what needs it", gameObject()->name,
                                        !damager && !damageable ? "EntityDamager and EntityDamageable"
                                        : !damager              ? "EntityDamager"
                                                                : "EntityDamageable"),
                            this);
}

void Player::Start() {
  if (MiniGamePanel* panel = Panel())
    _timeUp = panel->onTimeUp.Connect([this] { MouseUpAction(StrokeEnd::TimeUp); });
  else
    Engine::Debug::LogError("Player: no mini-game panel; a stroke cannot run out of time", this);
}

void Player::OnDestroy() {
  // The handler holds a bare `this`, so it has to be disconnected before the object goes.
  _timeUp.Disconnect();
  TrelvoBehaviour::OnDestroy();
}

MiniGamePanel* Player::Panel() const { return game() ? game()->miniGamePanel() : nullptr; }

// A missing root, state machine or fight loop counts as no input and is not logged, since this
// runs every frame.
bool Player::AcceptsInput() const {
  Game* root = game().Get();
  if (!root || blockTouch) return false;
  GameStateMachine* machine = root->StateMachine();
  if (!machine || !machine->IsCurrentState(GameStateMachine::States::Playing)) return false;
  return root->gameLoop && root->gameLoop->currentState() == GameLoopStates::MiniGame;
}

void Player::Update() {
  if (!AcceptsInput()) return;
  MiniGamePanel* panel = Panel();
  if (!panel) return;
  const Engine::Input& input = Engine::Input::Current();
  // Press is read before release, so a tap that begins and ends within one frame still opens and
  // closes a stroke; it then leaves at the check below, before the hit test.
  if (input.GetPointerDown()) MouseDownAction();
  if (input.GetPointerUp() && isTouching) MouseUpAction(StrokeEnd::Lift);
  // blockTouch is read again because the listeners called by the press or release may have set it
  // since AcceptsInput.
  if (!isTouching || blockTouch) return;
  touchPosition = PointerPosition();
  // The panel goes on through its list after a dot has ended the stroke, so MouseUpAction needs to
  // know that a further end comes from the same pass.
  _inHitTest = true;
  panel->FindTouchedTarget();
  _inHitTest = false;
  ReleaseLeftTargets(*panel);
  UpdateLine();
}

void Player::ReleaseLeftTargets(MiniGamePanel& panel) {
  // Dots are gathered first and removed afterwards, since erasing from touchedTargets inside the
  // loop would invalidate its iterators.
  std::vector<Engine::Ref<TargetBase>> left;
  for (const Engine::Ref<TargetBase>& target : touchedTargets) {
    if (panel.IsStillTouched(target.Get())) continue;
    // Clears only the flag; TouchFeedback(false) would also reset the look. A dot needing 2
    // touches thus goes from 2 to 1 on the first contact, is released here when the finger leaves,
    // and reaches 0 on the next contact.
    if (target) target->isTouched = false;
    left.push_back(target);
  }
  TrelvoCollectionExtensions::RemoveRange(touchedTargets, left);
}

void Player::MouseDownAction() {
  isTouching = true;
  // A dot left over from an earlier stroke (or preset) never counts here.
  touchedTargets.clear();
  onMouseDown.Invoke();
  touchPosition = PointerPosition();
  if (MiniGamePanel* panel = Panel()) panel->ShowLineStartingFrom({touchPosition.x, touchPosition.y});
  // Sampling opens once the line has its starting point, even if a sample from an earlier stroke
  // is still pending.
  canUpdateLine = true;
  Engine::Trace::Write("stroke", {{"event", "start"}});
}

void Player::MouseUpAction(StrokeEnd reason) {
  // Applies only during the hit test: an end raised elsewhere, such as TimeUp, is passed on
  // whatever isTouching says.
  if (_inHitTest && !isTouching) return;
  // Cleared before the listeners run, so they see the stroke as over and a later dot in the same
  // pass is stopped by the guard above.
  isTouching = false;
  Engine::Trace::Write("stroke",
                       {{"event", "end"}, {"hits", touchedAttackTargetCount}, {"reason", ReasonName(reason)}});
  onMouseUp.Invoke();
  touchedTargets.clear();
}

// Gives 0 also when there is no panel or the dot is not in its list; such a dot shares the key of
// the first one.
size_t Player::DotPlace(const TargetBase* target) const {
  const MiniGamePanel* panel = Panel();
  if (!panel) return 0;
  for (size_t i = 0; i < panel->targets.size(); ++i)
    if (panel->targets[i].Get() == target) return i;
  return 0;
}

void Player::AddTouchedTarget(TargetBase* target) {
  if (!target) return;
  // Both counters change before TouchFeedback, which reads touchLeft to write the count, choose
  // the completed look and stop a moving dot.
  --target->touchLeft;
  ++touchedAttackTargetCount;
  target->TouchFeedback(true);
  // Each dot of the preset its own key, so quick dots all sound; the pitch
  // climbs along the stroke. The key is the dot's place in the preset, not its
  // identity: the sound service keeps one player per key for the whole run.
  const std::string key = "Dot" + std::to_string(DotPlace(target));
  GameSounds::Effect(GameSounds::DOT_TOUCH, 1, 1 + DOT_PITCH_STEP * static_cast<float>(touchedAttackTargetCount - 1),
                     key);
  GameHaptics::Light(DOT_HAPTIC_DELTA, key);
  // An unfinished dot is remembered so that ReleaseLeftTargets can rearm it; it cannot be the
  // finisher, so the check below is skipped.
  if (target->touchLeft > 0) {
    touchedTargets.emplace_back(target);
    return;
  }
  MiniGamePanel* panel = Panel();
  // The total counts touches, not dots: with dots needing 1, 1 and 2 touches it is 4, and the
  // fourth hit ends the stroke.
  if (panel && touchedAttackTargetCount >= panel->totalAttackTargetsCount) {
    panel->ShakePanel(0, FINISHER_FLASH, FINISHER_FLASH_INTENSITY);
    GameHaptics::Heavy();
    MouseUpAction(StrokeEnd::Finisher);
  }
}

void Player::UpdateLine() {
  if (!canUpdateLine) return;
  MiniGamePanel* panel = Panel();
  if (!panel) return;
  // Stays false until the callback fires, which limits sampling to one point per linePrecision: at
  // 0.1 s, about ten a second however high the frame rate.
  canUpdateLine = false;
  Engine::Ref<Player> self = this;
  InvokeCallback(panel->linePrecision, [self] {
    if (!self) return;
    // Takes the pointer position as it is when the delay ends, not when the sample was scheduled.
    if (MiniGamePanel* p = self->Panel()) p->AddPointToLine({self->touchPosition.x, self->touchPosition.y});
    self->canUpdateLine = true;
  });
}

int Player::UpgradeLevel(UpgradeType type) const {
  // Without an upgrade list nothing has been bought.
  MenuUpgrade* upgrades = game() ? game()->menuUpgrade() : nullptr;
  return upgrades ? upgrades->GetUpgradeLevel(type) : 0;
}

// Changes nothing unless both components are present. With the default steps of 20 and 2, level 3
// in both upgrades gives 60 extra health and 6 extra attack. The health bonus is set before the
// restore so that the restore can take it into account.
void Player::ResetPlayer() {
  if (!damageable || !damager) return;
  damageable->addedMaxHPBonus = UpgradeLevel(UpgradeType::HealthUp) * _addedMaxHPPerUpgradeLevel;
  damageable->RestoreDamageable();
  damager->addedBaseAttack = UpgradeLevel(UpgradeType::AttackUp) * _addedBaseAttackPerUpgradeLevel;
  if (damageable->animator) damageable->animator->Rebind();
}

void Player::GenerateHitText(int hitNumber, Engine::Vector3 targetPosition) {
  Map* map = game() ? game()->map.Get() : nullptr;
  if (!_hitTextPrefab || !map) {
    Engine::Debug::LogError(
        fmt::format("Player: no {}; hit counter {} not shown", !_hitTextPrefab ? "_hitTextPrefab" : "stage", hitNumber),
        this);
    return;
  }
  Engine::GameObject* clone =
      Engine::Instantiate(_hitTextPrefab, targetPosition, Engine::Quaternion::Identity(), map->transform());
  auto* text = clone ? clone->GetComponent<HitFloatingText>() : nullptr;
  if (!text) {
    Engine::Debug::LogError(
        fmt::format("Player: hit counter template '{}' has no HitFloatingText", _hitTextPrefab->file), this);
    // The clone already hangs under the stage, so it would stay there if it were not destroyed.
    if (clone) Engine::Object::Destroy(clone);
    return;
  }
  // The template's own offset, read from the clone before it starts moving.
  clone->transform()->SetPosition(targetPosition + Engine::Vector3{0, text->spawnOffset, 0});
  text->SetHitNumber(hitNumber);
}

void Player::UpgradeAnimation(UpgradeType upgradeType) {
  if (_visual) {
    // Completing runs the running step's callback, which starts the next
    // step; the kill after it stops that one too.
    Engine::Tweens::Complete(_visual.Get());
    Engine::Tweens::Kill(_visual.Get());
    // The callbacks hold their own reference and test it, since the picture may be destroyed
    // between steps. The three steps take 0.05 + 0.1 + 0.05 = 0.2 s.
    Engine::Ref<Engine::Transform> visual = _visual;
    Engine::Tweens::Scale(visual.Get(), Engine::Vector3{1.1f, 0.9f, 1}, 0.05f)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([visual] {
          if (!visual) return;
          Engine::Tweens::Scale(visual.Get(), 1.2f, 0.1f).SetEase(Engine::Ease::Linear).OnComplete([visual] {
            if (visual) Engine::Tweens::Scale(visual.Get(), 1.0f, 0.05f).SetEase(Engine::Ease::Linear);
          });
        });
  }
  if (_upgradeVFX) {
    _upgradeVFX->gameObject()->SetActive(true);
    _upgradeVFX->SetTrigger("Upgrade");
  }
  // Enum value 1 maps to entry 0; value 0 gives -1 and is rejected below.
  const int index = static_cast<int>(upgradeType) - 1;
  if (!_upgradeRenderer) return;
  if (index < 0 || index >= static_cast<int>(_upgradeColors.size())) {
    Engine::Debug::LogError(fmt::format("Player: no _upgradeColors entry {}; the effect keeps its colour", index),
                            this);
    return;
  }
  _upgradeRenderer->SetColor(_upgradeColors[static_cast<size_t>(index)]);
}

}  // namespace InkDojo
