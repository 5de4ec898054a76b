/*
 * Drives the in-game menu: its back and settings buttons, the stage text and the progress gauge.
 * SetGauge starts a gauge afresh with its separators, and AddToGauge then moves it on by one; both
 * animate through TweenGaugeTo.
 */
#include "Frame/MenuGame.h"

#include "App/Debug.h"
#include "Core/Instantiator.h"
#include "Core/Reflector.h"
#include "Frame/Game.h"
#include "Frame/GameTexts.h"
#include "Frame/MenuNavigation.h"
#include "MiniGame/MiniGamePanel.h"
#include "Tween/Tweens.h"

namespace InkDojo {

void MenuGame::Reflect(Engine::Reflector& r) {
  r.Field("bBack", bBack);
  r.Field("bSetting", bSetting);
  r.Field("progressionGauge", progressionGauge);
  r.Field("tLevel", tLevel);
  r.Field("miniGamePanel", miniGamePanel);
  r.Field("separator", separator);
  r.Field("separatorParent", separatorParent);
  r.Field("separators", separators);
  r.Field("iGold", iGold);
  r.Field("iBoss", iBoss);
}

void MenuGame::Start() {
  _back = Bind(bBack, "bBack", [this] { MenuNavigation::GoTo(*this, GameStateMachine::States::Home); });
  _setting = Bind(bSetting, "bSetting", [this] { MenuNavigation::OpenSettings(*this); });
  _language = GameTexts::OnLanguageChange(*this, [this] {
    // A hidden menu skips the refresh, as Display sets the text again when the menu is shown.
    if (gameObject()->activeSelf()) MenuNavigation::SetStageText(*this, tLevel.Get());
  });
}

void MenuGame::Display() {
  TrelvoBehaviour::Display();
  MenuNavigation::SetStageText(*this, tLevel.Get());
}

void MenuGame::TweenGaugeTo(float value, float duration) {
  // The callbacks hold their own reference and test it at each step, so a gauge destroyed during
  // the tween is left alone.
  Engine::Ref<Engine::Slider> gauge = progressionGauge;
  Engine::Tweens::To(
      gauge.Get(), [gauge] { return gauge ? gauge->value() : 0.0f; },
      [gauge](float v) {
        if (gauge) gauge->SetValue(v);
      },
      value, duration);
}

void MenuGame::SetGauge(float maxValue, float currentValue, float duration) {
  if (!progressionGauge) {
    Engine::Debug::LogError("MenuGame: no progressionGauge; gauge not set", this);
    return;
  }
  // Set before the separators are made, because their loop reads the maximum back from the gauge.
  progressionGauge->SetMaxValue(maxValue);
  TweenGaugeTo(currentValue, duration);
  for (auto it = separators.rbegin(); it != separators.rend(); ++it)
    if (*it) Engine::Object::Destroy(it->Get());
  // The list still holds references to the destroyed clones, so it is emptied before new ones are
  // added.
  separators.clear();
  if (!separator) {
    Engine::Debug::LogError("MenuGame: no separator template; gauge shown without separators", this);
    return;
  }
  // One separator for each whole or partial unit: a maximum of 3 gives three, and 2.5 also gives
  // three (0, 1, 2).
  for (int i = 0; static_cast<float>(i) < progressionGauge->maxValue(); ++i)
    if (Engine::GameObject* clone = Engine::Instantiate(separator, separatorParent.Get()))
      separators.emplace_back(clone);
}

void MenuGame::AddToGauge(float maxValue, float duration) {
  if (!progressionGauge) {
    Engine::Debug::LogError("MenuGame: no progressionGauge; gauge not advanced", this);
    return;
  }
  progressionGauge->SetMaxValue(maxValue);
  // Ends the running tween first, so that two tweens do not write to the same gauge.
  Engine::Tweens::Kill(progressionGauge.Get(), false);
  TweenGaugeTo(progressionGauge->value() + 1, duration);
}

}  // namespace InkDojo
