#pragma once

#include <string_view>
#include <utility>

#include "Core/Event.h"
#include "Core/Ref.h"
#include "Core/ReflectEnum.h"
#include "Frame/TrelvoBehaviour.h"
#include "Progression/CurrencyType.h"
#include "UI/Button.h"
#include "UI/Image.h"
#include "UI/Text.h"

namespace InkDojo {

class CurrencyManager;

// A button that grants `value` of a currency: after an interstitial, after a
// rewarded ad whose reward was earned, or in exchange for `priceCurrency` of
// another currency. Its scene object carries the Button.
//
// The click handler is attached at the first enable and kept: a button
// disabled and enabled again still grants once per click.
class CurrencyButton : public TrelvoBehaviour {
 public:
  // Stored as int.
  enum class ObtainableBy : int { Inter = 0, Rewarded = 1, Currency = 3 };

  int value = 0;
  Engine::Ref<Engine::Text> textValue;
  CurrencyType typeEarned = CurrencyType::None;
  ObtainableBy obtainableBy = ObtainableBy::Inter;
  Engine::Ref<Engine::Image> rewardedIcon;
  CurrencyType typeNeeded = CurrencyType::None;
  int priceCurrency = 0;
  Engine::Ref<Engine::Image> currencyIcon;
  Engine::Ref<Engine::Text> priceText;
  Engine::Ref<Engine::Button> button;

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void ShowInterstitialThenGrant();
  void ShowRewardedThenGrant();
  void PayThenGrant();
  void Grant();
  static void SetActive(Engine::Component* widget, bool active);

  Engine::Ref<CurrencyManager> _currencyManager;
  Engine::Connection _click;
  // The configuration error is told once, however often the button wakes.
  bool _reportedMode = false;
};

}  // namespace InkDojo

template <>
struct Engine::ReflectEnum<InkDojo::CurrencyButton::ObtainableBy> {
  using E = InkDojo::CurrencyButton::ObtainableBy;
  static constexpr std::pair<E, std::string_view> names[] = {
      {E::Inter, "Inter"}, {E::Rewarded, "Rewarded"}, {E::Currency, "Currency"}};
};
