/*
 * Runs the drawing phase on a panel that slides in from above the screen. Display swaps the old
 * preset of dots for a new clone, sets the time and lets touches through once the slide ends. The
 * player's stroke events start and stop the countdown, which Update drains until it raises
 * onTimeUp, while FindTouchedTarget fires the dots within reach of the finger. Hide blocks touches
 * and slides the panel out. Display, Hide and HideNoAnimation move the same transform, so they
 * kill its running tween first, and `_open` pairs the trace lines of a phase.
 */
#include "MiniGame/MiniGamePanel.h"

#include <cmath>
#include <limits>

#include "App/Debug.h"
#include "App/Trace.h"
#include "Core/GameObject.h"
#include "Core/Instantiator.h"
#include "Core/Quaternion.h"
#include "Core/Reflector.h"
#include "Fight/Map.h"
#include "Frame/Game.h"
#include "Frame/GameSounds.h"
#include "MiniGame/AttackTarget.h"
#include "MiniGame/Player.h"
#include "MiniGame/TargetBase.h"
#include "MiniGame/TimerText.h"
#include "MiniGame/TutorialPopup.h"
#include "MiniGame/UILineRendererPaint.h"
#include "Progression/MenuUpgrade.h"
#include "Render/Screen.h"
#include "Time/Time.h"
#include "Tween/Tweens.h"
#include "UI/UITweens.h"

namespace InkDojo {

namespace {

constexpr const char* SLIDE_OUT_SOUND = "SlideOutSound";

// Takes fractions of the screen and returns pixels. On a 1248 x 2688 screen (0.5, 0.5) is the
// centre, (624, 1344), and (0.5, 2) is (624, 5376), a full screen height above the top edge.
Engine::Vector3 ScreenPoint(float fx, float fy) {
  return {fx * static_cast<float>(Engine::Screen::width()), fy * static_cast<float>(Engine::Screen::height()), 0};
}

}  // namespace

void MiniGamePanel::Reflect(Engine::Reflector& r) {
  r.Field("totalAttackTargetsCount", totalAttackTargetsCount);
  r.Field("_baseTime", _baseTime);
  r.Field("_addedTimePerUpgradeLevel", _addedTimePerUpgradeLevel);
  r.Field("_timeLossPerWave", _timeLossPerWave);
  r.Field("timeModifier", timeModifier);
  r.Field("_tTimer", _tTimer);
  r.Field("_sTimer", _sTimer);
  r.Field("_sTimerBorder", _sTimerBorder);
  r.Field("linePrecision", linePrecision);
  r.Field("targetsParent", targetsParent);
  r.Field("tutorialPopup", tutorialPopup);
  r.Field("_rectTransform", _rectTransform);
  r.Field("_uiLineRendererPaint", _uiLineRendererPaint);
  r.Field("_filter", _filter);
}

void MiniGamePanel::Awake() {
  TrelvoBehaviour::Awake();
  if (!_rectTransform) _rectTransform = dynamic_cast<Engine::RectTransform*>(transform());
  const std::pair<const char*, bool> required[] = {{"targetsParent", static_cast<bool>(targetsParent)},
                                                   {"_tTimer", static_cast<bool>(_tTimer)},
                                                   {"_sTimer", static_cast<bool>(_sTimer)},
                                                   {"_sTimerBorder", static_cast<bool>(_sTimerBorder)},
                                                   {"_uiLineRendererPaint", static_cast<bool>(_uiLineRendererPaint)},
                                                   {"_filter", static_cast<bool>(_filter)},
                                                   {"tutorialPopup", static_cast<bool>(tutorialPopup)}};
  for (const auto& [field, set] : required)
    if (!set)
      Engine::Debug::LogError(fmt::format("{}: {} is not set; what needs it is skipped", gameObject()->Path(), field),
                              this);
  HideNoAnimation();
}

void MiniGamePanel::Start() {
  if (Player* p = player().Get()) {
    _strokeStarted = p->onMouseDown.Connect([this] { StartTimer(); });
    _strokeEnded = p->onMouseUp.Connect([this] { StopTimer(); });
  } else {
    Engine::Debug::LogError(fmt::format("{}: no Player; the countdown never runs", gameObject()->Path()), this);
  }
}

// The connected lambdas hold a bare `this`, so both are cut before the panel goes.
void MiniGamePanel::OnDestroy() {
  _strokeStarted.Disconnect();
  _strokeEnded.Disconnect();
  TrelvoBehaviour::OnDestroy();
}

int MiniGamePanel::CurrentWave() const {
  Map* map = game() ? game()->map.Get() : nullptr;
  return map ? map->currentWave : 0;
}

float MiniGamePanel::AddedTimeUpgrade() const {
  MenuUpgrade* upgrades = game() ? game()->menuUpgrade() : nullptr;
  const int level = upgrades ? upgrades->GetUpgradeLevel(UpgradeType::LongerTimer) : 0;
  return _addedTimePerUpgradeLevel * static_cast<float>(level);
}

// The modifier scales the upgrade's share too. With base 10, loss 0.5 at wave 4, 1 second per
// level at level 2 and modifier 1.5, the time is 1.5 * ((10 - 2) + 2) = 15.
float MiniGamePanel::totalTime() const {
  return timeModifier * ((_baseTime - _timeLossPerWave * static_cast<float>(CurrentWave())) + AddedTimeUpgrade());
}

void MiniGamePanel::SetBlockTouch(bool value) const {
  if (Player* p = player().Get()) p->blockTouch = value;
}

void MiniGamePanel::SetBars(float value) const {
  if (_sTimer) _sTimer->SetValue(value);
  if (_sTimerBorder) _sTimerBorder->SetValue(value);
}

void MiniGamePanel::Display() {
  // A slide still running from Hide would deactivate the panel at its end, after this call had
  // opened it.
  if (_rectTransform) Engine::Tweens::Kill(_rectTransform.Get());
  CancelInvoke(SLIDE_OUT_SOUND);
  const Engine::Vector3 centre = ScreenPoint(0.5f, 0.5f);
  TrelvoBehaviour::Display();
  GameSounds::Effect(GameSounds::WHOOSH);
  if (_rectTransform) {
    // The slide may outlast the panel, so its end goes through a reference it can test. Touches
    // stay blocked until then, so that no stroke meets dots still on the move.
    Engine::Ref<MiniGamePanel> self = this;
    Engine::Tweens::Move(_rectTransform.Get(), centre, SLIDE_DURATION).SetEase(Engine::Ease::Linear).OnComplete([self] {
      if (self) self->SetBlockTouch(false);
    });
  }
  GenerateTargets();
  _currentTime = totalTime();
  // The range is renewed at each opening, because the wave, the upgrade level or the modifier may
  // have changed since the last one.
  for (Engine::Slider* bar : {_sTimer.Get(), _sTimerBorder.Get()})
    if (bar) bar->SetMaxValue(totalTime());
  SetBars(_currentTime);
  UpdateTimerText();
  ResetLine();
  _open = true;
  _openingTimer = _tTimer ? _tTimer->text : TimerText::Format(_currentTime);
  TracePhase("open");
}

void MiniGamePanel::TracePhase(const char* event) const {
  // Both lines of a phase carry what it opened with, so either one says which phase it was.
  Engine::Trace::Write(
      "panel",
      {{"event", event}, {"timer", _openingTimer}, {"attackTargets", AttackTouchesLaidOut()}, {"preset", _presetName}});
}

void MiniGamePanel::Hide() {
  SetBlockTouch(true);
  if (_rectTransform) Engine::Tweens::Kill(_rectTransform.Get());
  const Engine::Vector3 above = ScreenPoint(0.5f, 2);
  if (tutorialPopup) tutorialPopup->Hide();
  // A second Hide, or the HideNoAnimation call in Awake, finds `_open` false and writes no closing
  // line.
  if (_open) TracePhase("close");
  _open = false;
  // With no transform there is no slide whose end could deactivate the panel, so the base does it
  // at once.
  if (!_rectTransform) {
    TrelvoBehaviour::Hide();
    return;
  }
  // Shares its delay with the slide, so sound and motion start together. The name lets Display and
  // HideNoAnimation cancel it.
  Invoke(SLIDE_OUT_SOUND, HIDE_DELAY, [] { GameSounds::Effect(GameSounds::WHOOSH); });
  Engine::Ref<MiniGamePanel> self = this;
  Engine::Tweens::Move(_rectTransform.Get(), above, SLIDE_DURATION)
      .SetDelay(HIDE_DELAY)
      .SetEase(Engine::Ease::Linear)
      .OnComplete([self] {
        // The qualified call reaches the base's deactivation; a plain Hide() would start the slide
        // out again.
        if (self) self->TrelvoBehaviour::Hide();
      });
}

void MiniGamePanel::HideNoAnimation() {
  SetBlockTouch(true);
  if (_rectTransform) Engine::Tweens::Kill(_rectTransform.Get());
  CancelInvoke(SLIDE_OUT_SOUND);
  const Engine::Vector3 above = ScreenPoint(0.5f, 2);
  if (tutorialPopup) tutorialPopup->HideNoAnimation();
  if (_rectTransform) _rectTransform->SetPosition(above);
  if (_open) TracePhase("close");
  _open = false;
  gameObject()->SetActive(false);
}

// Empties the previous phase's state before the first early return, so a phase without a stage or
// preset has no dots rather than old ones. The total must be zeroed before the clone is made, as
// its attack dots add to it from their start hooks.
void MiniGamePanel::GenerateTargets() {
  targets.clear();
  _presetName.clear();
  totalAttackTargetsCount = 0;
  // A dot of the preset about to go never counts in the new phase.
  if (Player* p = player().Get()) p->touchedTargets.clear();
  if (!targetsParent) return;
  if (targetsParent->childCount() > 0) Engine::Object::Destroy(targetsParent->GetChild(0)->gameObject());
  Map* map = game() ? game()->map.Get() : nullptr;
  if (!map) {
    Engine::Debug::LogError(fmt::format("{}: no stage placed; no dots laid out", gameObject()->Path()), this);
    return;
  }
  std::shared_ptr<Engine::Prefab> preset = map->GetPresetTargets();
  if (!preset) return;
  Engine::GameObject* clone =
      Engine::Instantiate(preset, targetsParent->position(), Engine::Quaternion::Identity(), targetsParent.Get());
  if (!clone) return;
  _presetName = clone->name;
  // Searches the clone and not targetsParent, so dots of the outgoing preset cannot enter the
  // list.
  for (TargetBase* target : clone->GetComponentsInChildren<TargetBase>(false)) targets.emplace_back(target);
}

// Sums the list instead of reading totalAttackTargetsCount, which fills only as the dots' start
// hooks run. Attack dots needing 1 and 3 touches give 4; other targets add nothing.
int MiniGamePanel::AttackTouchesLaidOut() const {
  int total = 0;
  for (const Engine::Ref<TargetBase>& target : targets)
    if (dynamic_cast<const AttackTarget*>(target.Get())) total += target->touchNeeded;
  return total;
}

void MiniGamePanel::FindTouchedTarget() {
  Player* p = player().Get();
  if (!p) return;
  // A copy, so the whole walk tests one point even if a touch effect changes the player's
  // position.
  const Engine::Vector3 finger = p->touchPosition;
  auto touches = [&finger](const TargetBase* target) {
    return target && !target->isTouched &&
           target->targetRadius >= Engine::Vector3::Distance(finger, target->transform()->position());
  };
  // Most frames touch nothing and change nothing: the list is walked as it
  // is up to the first touch. From there on, a copy of the rest: a touch
  // effect may lead far (the end of the stroke, the attack phase) and must
  // not pull the list from under the walk.
  size_t first = 0;
  while (first < targets.size() && !touches(targets[first].Get())) ++first;
  if (first == targets.size()) return;
  const std::vector<Engine::Ref<TargetBase>> walk(targets.begin() + static_cast<std::ptrdiff_t>(first), targets.end());
  walk.front()->OnTouchEffect();
  // The rest are tested again at their turn, since an earlier effect may have touched or destroyed
  // them. If the first hit of five dots is at index 2, the copy holds 2, 3 and 4, and this loop
  // visits the last two.
  for (size_t i = 1; i < walk.size(); ++i)
    if (TargetBase* target = walk[i].Get(); touches(target)) target->OnTouchEffect();
}

// Counts a finger exactly at the radius as touching, as FindTouchedTarget does, so a dot picked up
// at its rim is not dropped at the same position.
bool MiniGamePanel::IsStillTouched(const TargetBase* target) const {
  if (!target || !target->isTouched) return false;
  Player* p = player().Get();
  if (!p) return false;
  return Engine::Vector3::Distance(p->touchPosition, target->transform()->position()) <= target->targetRadius;
}

// Each stroke starts from the full time again, whatever the one before it left.
void MiniGamePanel::StartTimer() {
  _currentTime = totalTime();
  SetBars(_currentTime);
  _isTimerOn = true;
}

// Bars and text keep their last values; just the count itself goes to 0.
void MiniGamePanel::StopTimer() {
  _isTimerOn = false;
  _currentTime = 0;
}

void MiniGamePanel::DecreaseTimer() {
  const float before = _currentTime;
  _currentTime -= Engine::Time::deltaTime();
  SetBars(_currentTime);
  UpdateTimerText();
  // Ticks when the count passes a whole second: 3.02 to 2.99 takes the floor from 3 to 2 and ticks
  // if 2.99 is below TICK_SECONDS. The step through 0 changes the floor as well, but stays silent.
  if (std::floor(_currentTime) < std::floor(before) && _currentTime < TICK_SECONDS && _currentTime > 0)
    GameSounds::Effect(GameSounds::TICK);
}

void MiniGamePanel::UpdateTimerText() {
  if (_tTimer) _tTimer->text = TimerText::Format(_currentTime);
}

void MiniGamePanel::Update() {
  if (!_isTimerOn) return;
  DecreaseTimer();
  if (_currentTime > 0) return;
  // The timer is settled before onTimeUp runs, so a listener that starts it again is not undone
  // here.
  _isTimerOn = false;
  _currentTime = 0;
  if (_tTimer) _tTimer->text = TIME_UP_TEXT;
  onTimeUp.Invoke();
  ShakePanel(TIME_UP_SHAKE, TIME_UP_FLASH, TIME_UP_FLASH_INTENSITY);
}

void MiniGamePanel::ResetLine() {
  if (_uiLineRendererPaint) _uiLineRendererPaint->ClearBrushInstances();
}

// Drops the previous line, so `position` is the first point of a new one that AddPointToLine
// extends.
void MiniGamePanel::ShowLineStartingFrom(Engine::Vector2 position) {
  if (!_uiLineRendererPaint) return;
  _uiLineRendererPaint->ClearBrushInstances();
  _uiLineRendererPaint->AddBrushPoint(position);
}

void MiniGamePanel::AddPointToLine(Engine::Vector2 position) {
  if (_uiLineRendererPaint) _uiLineRendererPaint->AddBrushPoint(position);
}

void MiniGamePanel::ShakePanel(float intensity, Engine::Color filterColor, float filterIntensity) {
  if (_rectTransform)
    Engine::Tweens::ShakePosition(_rectTransform.Get(), SHAKE_DURATION, intensity, SHAKE_VIBRATO, SHAKE_RANDOMNESS,
                                  false, true, Engine::ShakeRandomnessMode::Full);
  if (!_filter) return;
  // Ends a flash still running, so two fades do not pull at the same alpha.
  Engine::Tweens::Kill(_filter.Get());
  _filter->color = filterColor.WithAlpha(0);
  // Two yoyo loops fade up and back: an intensity of 0.4 takes alpha from 0 to 0.4 and to 0 again,
  // over twice FLASH_DURATION. Starting at alpha 0 is what leaves the filter invisible at the end.
  Engine::UITweens::Fade(_filter.Get(), filterIntensity, FLASH_DURATION).SetLoops(2, Engine::LoopType::Yoyo);
}

}  // namespace InkDojo
