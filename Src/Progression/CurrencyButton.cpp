/*
 * Gives the player an amount of one currency after an interstitial, a rewarded ad or a payment in
 * another currency. Awake hides the optional widgets and looks up the wallet and the button;
 * OnEnable then shows what the chosen mode needs and connects one click handler. Each handler ends
 * in Grant, the one place where the earned amount is added.
 */
#include "Progression/CurrencyButton.h"

#include <fmt/format.h>

#include "Ads/AdsManager.h"
#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Progression/CurrencyManager.h"
#include "TrelvoManager.h"

namespace InkDojo {

void CurrencyButton::Reflect(Engine::Reflector& r) {
  r.Field("value", value);
  r.Field("textValue", textValue);
  r.Field("typeEarned", typeEarned);
  r.Field("obtainableBy", obtainableBy);
  r.Field("rewardedIcon", rewardedIcon);
  r.Field("typeNeeded", typeNeeded);
  r.Field("priceCurrency", priceCurrency);
  r.Field("currencyIcon", currencyIcon);
  r.Field("priceText", priceText);
}

// Takes a component so that callers can pass an unassigned reference's pointer directly; null is
// ignored.
void CurrencyButton::SetActive(Engine::Component* widget, bool active) {
  if (widget) widget->gameObject()->SetActive(active);
}

void CurrencyButton::Awake() {
  TrelvoBehaviour::Awake();
  // Everything tied to a mode starts hidden, and OnEnable shows only the parts for the current
  // one. An interstitial button therefore shows neither icon nor price.
  SetActive(rewardedIcon.Get(), false);
  SetActive(currencyIcon.Get(), false);
  if (textValue) textValue->text = std::to_string(value);
  SetActive(priceText.Get(), false);
  _currencyManager = CurrencyManager::Instance();
  if (!_currencyManager) {
    Engine::Debug::LogError("There is no Currency manager in this scene", this);
    // Without a wallet nothing could be paid or granted, so the component switches itself off, and
    // OnEnable makes the same check before it touches a widget.
    SetEnabled(false);
    return;
  }
  button = gameObject()->GetComponent<Engine::Button>();
  if (!button)
    Engine::Debug::LogError(gameObject()->Path() + ": a CurrencyButton needs a Button on its object; it stays inert",
                            this);
}

void CurrencyButton::OnEnable() {
  if (!_currencyManager) return;
  std::function<void()> onClick;
  switch (obtainableBy) {
    case ObtainableBy::Inter: onClick = [this] { ShowInterstitialThenGrant(); }; break;
    case ObtainableBy::Rewarded:
      SetActive(rewardedIcon.Get(), true);
      onClick = [this] { ShowRewardedThenGrant(); };
      break;
    case ObtainableBy::Currency:
      SetActive(priceText.Get(), true);
      if (currencyIcon) {
        currencyIcon->gameObject()->SetActive(true);
        currencyIcon->sprite = _currencyManager->GetCurrencyIcon(typeNeeded);
      }
      // The price is written at each enabling, whereas the earned amount is written once in Awake.
      if (priceText) priceText->text = std::to_string(priceCurrency);
      onClick = [this] { PayThenGrant(); };
      break;
    default:
      // An unknown mode is logged the first time only, since this runs at every enabling. The
      // return skips the connection, so clicks do nothing.
      if (!_reportedMode)
        Engine::Debug::LogError(fmt::format("{}: obtainableBy {} is none of Inter, Rewarded, Currency; the button "
                                            "grants nothing",
                                            gameObject()->Path(), static_cast<int>(obtainableBy)),
                                this);
      _reportedMode = true;
      return;
  }
  // The connection is kept when the component is enabled again. Without the connected() test, each
  // enabling would add another handler and one click could grant several times. It also means the
  // first connected mode stays in force.
  if (button && !_click.connected()) _click = button->onClick.Connect(std::move(onClick));
}

void CurrencyButton::ShowInterstitialThenGrant() {
  Trelvo::Corvane::TrelvoManager* hub = trelvoManager();
  Trelvo::Corvane::AdsManager* ads = hub ? hub->adsManager().Get() : nullptr;
  if (!ads) {
    Engine::Debug::LogError(gameObject()->Path() + ": no advertising service; nothing granted", this);
    return;
  }
  // The ad may outlast this button, for instance across a scene change, so the callback checks a
  // Ref before granting.
  Engine::Ref<CurrencyButton> self = this;
  ads->ShowInterstitial(
      [self] {
        if (self) self->Grant();
      },
      -1.0f, false);
}

void CurrencyButton::ShowRewardedThenGrant() {
  Trelvo::Corvane::TrelvoManager* hub = trelvoManager();
  Trelvo::Corvane::AdsManager* ads = hub ? hub->adsManager().Get() : nullptr;
  if (!ads) {
    Engine::Debug::LogError(gameObject()->Path() + ": no advertising service; nothing granted", this);
    return;
  }
  Engine::Ref<CurrencyButton> self = this;
  ads->ShowRewarded([self](bool earned) {
    // The grant depends on the reported result: a rewarded ad that ends with earned false adds
    // nothing.
    if (earned && self) self->Grant();
  });
}

// The balance is checked at the moment of the click, because the button itself is not greyed out
// when the price is too high.
void CurrencyButton::PayThenGrant() {
  if (!_currencyManager || !_currencyManager->CanBuy(typeNeeded, priceCurrency)) return;
  // Paying is adding a negative amount. With a price of 50 and a value of 200, the wallet gets -50
  // of typeNeeded and then 200 of typeEarned.
  _currencyManager->AddCurrency(typeNeeded, -priceCurrency);
  Grant();
}

void CurrencyButton::Grant() {
  if (_currencyManager) _currencyManager->AddCurrency(typeEarned, value);
}

}  // namespace InkDojo
