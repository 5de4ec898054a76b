/*
 * Shows a price that its owner pushes in through UpdatePriceText or IsMax; unlike a balance
 * display it listens to no wallet event. The wallet serves only for the icon, fetched again at
 * each enable. Both entry points stop a running count before they touch the label.
 */
#include "Progression/CurrencyDisplayAlone.h"

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Frame/GameTexts.h"
#include "Progression/CurrencyFormat.h"
#include "Progression/CurrencyManager.h"
#include "Tween/Tweens.h"

namespace InkDojo {

void CurrencyDisplayAlone::Reflect(Engine::Reflector& r) {
  r.Field("currencyType", currencyType);
  r.Field("tmpDisplay", tmpDisplay);
  r.Field("currencyIcon", currencyIcon);
  r.Field("timeAnimCounter", timeAnimCounter);
}

void CurrencyDisplayAlone::OnEnable() {
  CurrencyManager* wallet = CurrencyManager::Instance();
  if (!wallet) {
    Engine::Debug::LogError(gameObject()->Path() + ": no wallet in the scene; the price has no icon", this);
  } else if (currencyIcon) {
    currencyIcon->sprite = wallet->GetCurrencyIcon(currencyType);
  }
  SetIconActive(true);
}

void CurrencyDisplayAlone::SetIconActive(bool active) {
  if (currencyIcon) currencyIcon->gameObject()->SetActive(active);
}

void CurrencyDisplayAlone::UpdatePriceText(int newPrice) {
  // IsMax may have hidden the icon, so a new price brings it back.
  SetIconActive(true);
  if (!tmpDisplay) {
    Engine::Debug::LogError(gameObject()->Path() + ": no tmpDisplay; price not shown", this);
    return;
  }
  Engine::Tweens::Kill(tmpDisplay.Get(), false);
  int shown = 0;
  // A word such as the one IsMax writes gives no starting number, so the price is then written
  // without counting.
  if (!CurrencyFormat::TryParse(tmpDisplay->text, shown)) {
    tmpDisplay->text = std::to_string(newPrice);
    return;
  }
  const std::string separator(CurrencyFormat::GroupSeparator(*this));
  Engine::Ref<Engine::Text> label = tmpDisplay;
  Engine::Tweens::Counter(label.Get(), shown, newPrice, timeAnimCounter, [label, separator](const std::string& text) {
    if (label) label->text = CurrencyFormat::Regroup(text, separator);
  });
}

void CurrencyDisplayAlone::IsMax() {
  if (tmpDisplay) {
    // Without this, a count in progress would overwrite the word at its next step.
    Engine::Tweens::Kill(tmpDisplay.Get(), false);
    tmpDisplay->text = GameTexts::Get(*this, GameTexts::MAX);
  }
  SetIconActive(false);
}

}  // namespace InkDojo
