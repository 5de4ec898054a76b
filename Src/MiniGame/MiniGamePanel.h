#pragma once

#include <string>
#include <vector>

#include "Core/Color.h"
#include "Core/Event.h"
#include "Core/Ref.h"
#include "Core/Transform.h"
#include "Core/Vector2.h"
#include "Frame/TrelvoBehaviour.h"
#include "UI/Image.h"
#include "UI/RectTransform.h"
#include "UI/Slider.h"
#include "UI/Text.h"

namespace InkDojo {

class TargetBase;
class TutorialPopup;
class UILineRendererPaint;

// The timed drawing panel of the fight's drawing phase, in the game menu on a
// screen-overlay canvas (world positions are screen pixels). Display slides
// it in, lays out the wave's preset of dots and sets up the countdown; the
// first touch starts the countdown; the player asks it every frame which
// dots the finger is on and feeds it the stroke's sample points for the
// brush painter. Hide keeps it on screen a second, then slides it away.
//
// Timeline of one phase: Display at 0 s (input opens when the 0.5 s slide-in
// ends); the countdown runs from the first touch to the end of the stroke;
// Hide blocks input at once, waits 1 s, slides up for 0.5 s and deactivates.
class MiniGamePanel : public TrelvoBehaviour {
 public:
  static constexpr float SLIDE_DURATION = 0.5f;
  static constexpr float HIDE_DELAY = 1;
  static constexpr float SHAKE_DURATION = 0.25f;
  static constexpr int SHAKE_VIBRATO = 50;
  static constexpr float SHAKE_RANDOMNESS = 90;
  static constexpr float FLASH_DURATION = 0.25f;
  static constexpr float TIME_UP_SHAKE = 50;
  static constexpr Engine::Color TIME_UP_FLASH{0, 0, 0, 1};
  static constexpr float TIME_UP_FLASH_INTENSITY = 0.3f;
  static constexpr const char* TIME_UP_TEXT = "00:00";
  // The countdown ticks as it passes each of its last seconds.
  static constexpr int TICK_SECONDS = 3;

  // The countdown reached zero; the player ends the stroke here.
  Engine::Event<> onTimeUp;
  // The dots laid out now, in hierarchy order.
  std::vector<Engine::Ref<TargetBase>> targets;
  // Touches the attack dots of this preset need; complete once their start
  // hooks have run, before the first hit test.
  int totalAttackTargetsCount = 0;
  float timeModifier = 1;
  // Seconds between two sample points of the stroke.
  float linePrecision = 0.1f;
  Engine::Ref<Engine::Transform> targetsParent;
  Engine::Ref<TutorialPopup> tutorialPopup;

  // timeModifier x ((base - loss per wave x wave) + added per level x level),
  // read afresh each time; nothing clamps it.
  float totalTime() const;
  float currentTime() const { return _currentTime; }
  bool isTimerOn() const { return _isTimerOn; }

  void Display() override;
  void Hide() override;
  void HideNoAnimation();

  // Runs the touch effect of every untouched dot within its radius of the
  // finger, in `targets` order; goes on through the list even when a dot has
  // ended the stroke.
  void FindTouchedTarget();
  bool IsStillTouched(const TargetBase* target) const;
  void ShowLineStartingFrom(Engine::Vector2 position);
  void AddPointToLine(Engine::Vector2 position);
  // Shakes the panel (none for 0) and flashes the full-panel filter to
  // `filterIntensity` and back, 0.25 s each way.
  void ShakePanel(float intensity, Engine::Color filterColor, float filterIntensity);

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float AddedTimeUpgrade() const;
  int CurrentWave() const;
  void GenerateTargets();
  void StartTimer();
  void UpdateTimerText();
  void DecreaseTimer();
  void StopTimer();
  void ResetLine();
  void SetBars(float value) const;
  void SetBlockTouch(bool value) const;
  // Touches the attack dots laid out now will add at their start hooks.
  int AttackTouchesLaidOut() const;

  float _baseTime = 5;
  float _addedTimePerUpgradeLevel = 0.25f;
  float _timeLossPerWave = 0.2f;
  float _currentTime = 0;
  Engine::Ref<Engine::Text> _tTimer;
  Engine::Ref<Engine::Slider> _sTimer;
  Engine::Ref<Engine::Slider> _sTimerBorder;
  Engine::Ref<Engine::RectTransform> _rectTransform;
  Engine::Ref<UILineRendererPaint> _uiLineRendererPaint;
  Engine::Ref<Engine::Image> _filter;
  bool _isTimerOn = false;

  // One "panel" trace line: open or close.
  void TracePhase(const char* event) const;

  // The name of the preset laid out now and the countdown it opened with, for the trace.
  std::string _presetName;
  std::string _openingTimer;
  bool _open = false;
  Engine::Connection _strokeStarted;
  Engine::Connection _strokeEnded;
};

}  // namespace InkDojo
