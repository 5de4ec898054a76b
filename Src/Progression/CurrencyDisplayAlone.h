#pragma once

#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "Progression/CurrencyType.h"
#include "UI/Image.h"
#include "UI/Text.h"

namespace InkDojo {

// Shows a price in one currency, counting from the price it shows to the
// next one, or "MAX" without its icon once nothing is left to buy.
class CurrencyDisplayAlone : public TrelvoBehaviour {
 public:
  static constexpr float TIME_ANIM_COUNTER = 0.15f;

  CurrencyType currencyType = CurrencyType::None;
  Engine::Ref<Engine::Text> tmpDisplay;
  Engine::Ref<Engine::Image> currencyIcon;
  float timeAnimCounter = TIME_ANIM_COUNTER;

  // Counts on from the number shown; a label that shows no number takes
  // `newPrice` at once.
  void UpdatePriceText(int newPrice);
  void IsMax();

  void Reflect(Engine::Reflector& r) override;

 protected:
  void OnEnable() override;

 private:
  void SetIconActive(bool active);
};

}  // namespace InkDojo
