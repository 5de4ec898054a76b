#pragma once

#include <vector>

#include "Anim/Animator.h"
#include "Core/Color.h"
#include "Core/Event.h"
#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "UI/Image.h"
#include "UI/Slider.h"

namespace InkDojo {

class EntityDamageable;

// The bar above a fighter: it runs to the fighter's hit points, shows one
// colour per life bar left (the background the colour of the next one),
// flashes when a bar is used up, and disappears while the fighter is down.
// It shows only while a stage is fought: the home and result screens keep
// the fighter without its bar. Without a game (a scene viewed on its own)
// it follows its fighter alone.
class HealthBar : public TrelvoBehaviour {
 public:
  static constexpr float UPDATE_DURATION = 0.25f;

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ResetBar();
  void SetBarsColors();
  void UpdateBar();
  void OnValueReached();
  bool InFight() const;
  void OnStateChanged();

  Engine::Ref<Engine::Image> iBackground;
  Engine::Ref<Engine::Image> iFill;
  // Entry n is the colour of the n-th bar left; lifeCount + 1 entries.
  std::vector<Engine::Color> barColors;
  Engine::Ref<EntityDamageable> _owner;
  Engine::Ref<Engine::Slider> _slider;
  float _currentValue = 0;
  int _currentIndex = 0;
  Engine::Ref<Engine::Animator> hitBarVFX;
  Engine::Connection _ownerChanged;
  Engine::Connection _stateChanged;
};

}  // namespace InkDojo
