#pragma once

#include <memory>
#include <vector>

#include "Core/GameObject.h"
#include "Core/Prefab.h"
#include "Core/Ref.h"
#include "Core/Transform.h"
#include "Frame/TrelvoBehaviour.h"
#include "UI/Button.h"
#include "UI/Image.h"
#include "UI/Slider.h"
#include "UI/Text.h"

namespace InkDojo {

class MiniGamePanel;

// The in-game screen: stage number, wave gauge with separators, boss marker,
// gold icon (the coin drop's target) and its counter, back and settings
// buttons, and the drawing panel.
class MenuGame : public TrelvoBehaviour {
 public:
  static constexpr float GAUGE_STEP_DURATION = 0.25f;

  Engine::Ref<Engine::Button> bBack;
  Engine::Ref<Engine::Button> bSetting;
  Engine::Ref<Engine::Slider> progressionGauge;
  Engine::Ref<Engine::Text> tLevel;
  // The drawing panel; others reach it as Game::miniGamePanel().
  Engine::Ref<MiniGamePanel> miniGamePanel;
  std::shared_ptr<Engine::Prefab> separator;
  Engine::Ref<Engine::Transform> separatorParent;
  std::vector<Engine::Ref<Engine::GameObject>> separators;
  Engine::Ref<Engine::Image> iGold;
  Engine::Ref<Engine::Image> iBoss;

  void Display() override;
  // Maximum, value (tweened over `duration`) and one separator per step.
  void SetGauge(float maxValue, float currentValue, float duration);
  // One more step, stopping a fill still running where it is.
  void AddToGauge(float maxValue, float duration);

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Start() override;

 private:
  void TweenGaugeTo(float value, float duration);

  Engine::Connection _back;
  Engine::Connection _setting;
  // Shown texts written from code follow a language change at once.
  Engine::Connection _language;
};

}  // namespace InkDojo
