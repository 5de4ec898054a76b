#include "MiniGame/Player.h"

#include <string>

#include "App/Debug.h"
#include "App/Trace.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Fight/GameLoop.h"
#include "Frame/Game.h"
#include "Frame/GameHaptics.h"
#include "Frame/GameSounds.h"
#include "Frame/TrelvoCollectionExtensions.h"
#include "Input/Input.h"
#include "MiniGame/MiniGamePanel.h"
#include "MiniGame/TargetBase.h"

namespace InkDojo {

namespace {

constexpr float DOT_PITCH_STEP = 0.06f;
constexpr float DOT_HAPTIC_DELTA = 0.03f;

const char* ReasonName(Player::StrokeEnd reason) {
  switch (reason) {
    case Player::StrokeEnd::Lift: return "lift";
    case Player::StrokeEnd::Obstacle: return "obstacle";
    case Player::StrokeEnd::Finisher: return "finisher";
    case Player::StrokeEnd::TimeUp: return "timeUp";
  }
  return "lift";
}

Engine::Vector3 PointerPosition() {
  Engine::Vector2 p = Engine::Input::Current().pointerPosition();
  return {p.x, p.y, 0};
}

}  // namespace

void Player::Reflect(Engine::Reflector& r) {
  r.Field("touchedAttackTargetCount", touchedAttackTargetCount);
  r.Field("isTouching", isTouching);
  r.Field("blockTouch", blockTouch);
  r.Field("touchPosition", touchPosition);
  r.Field("canUpdateLine", canUpdateLine);
}

void Player::Awake() {
  TrelvoBehaviour::Awake();
  SetPlayer(this);
}

void Player::Start() {
  if (MiniGamePanel* panel = Panel())
    _timeUp = panel->onTimeUp.Connect([this] { MouseUpAction(StrokeEnd::TimeUp); });
  else
    Engine::Debug::LogError("Player: no mini-game panel; a stroke cannot run out of time", this);
}

void Player::OnDestroy() {
  _timeUp.Disconnect();
  TrelvoBehaviour::OnDestroy();
}

MiniGamePanel* Player::Panel() const { return game() ? game()->miniGamePanel() : nullptr; }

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
  if (input.GetPointerDown()) MouseDownAction();
  if (input.GetPointerUp() && isTouching) MouseUpAction(StrokeEnd::Lift);
  if (!isTouching || blockTouch) return;
  touchPosition = PointerPosition();
  _inHitTest = true;
  panel->FindTouchedTarget();
  _inHitTest = false;
  ReleaseLeftTargets(*panel);
  UpdateLine();
}

void Player::ReleaseLeftTargets(MiniGamePanel& panel) {
  std::vector<Engine::Ref<TargetBase>> left;
  for (const Engine::Ref<TargetBase>& target : touchedTargets) {
    if (panel.IsStillTouched(target.Get())) continue;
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
  canUpdateLine = true;
  Engine::Trace::Write("stroke", {{"event", "start"}});
}

void Player::MouseUpAction(StrokeEnd reason) {
  if (_inHitTest && !isTouching) return;
  isTouching = false;
  Engine::Trace::Write("stroke",
                       {{"event", "end"}, {"hits", touchedAttackTargetCount}, {"reason", ReasonName(reason)}});
  onMouseUp.Invoke();
  touchedTargets.clear();
}

void Player::AddTouchedTarget(TargetBase* target) {
  if (!target) return;
  --target->touchLeft;
  ++touchedAttackTargetCount;
  target->TouchFeedback(true);
  // Each dot its own key, so quick dots all sound; the pitch climbs along the stroke.
  const std::string key = "Dot" + std::to_string(target->GetInstanceID());
  GameSounds::Effect(GameSounds::DOT_TOUCH, 1, 1 + DOT_PITCH_STEP * static_cast<float>(touchedAttackTargetCount - 1),
                     key);
  GameHaptics::Light(DOT_HAPTIC_DELTA, key);
  if (target->touchLeft > 0) {
    touchedTargets.emplace_back(target);
    return;
  }
  MiniGamePanel* panel = Panel();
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
  canUpdateLine = false;
  Engine::Ref<Player> self = this;
  InvokeCallback(panel->linePrecision, [self] {
    if (!self) return;
    if (MiniGamePanel* p = self->Panel()) p->AddPointToLine({self->touchPosition.x, self->touchPosition.y});
    self->canUpdateLine = true;
  });
}

void Player::ResetPlayer() { ++resetCount; }

}  // namespace InkDojo
