/*
 * Keeps labels in step with one currency's balance. Awake connects to the wallet's change event
 * and fetches the icon, and OnEnable adds zero to the balance, which raises that same event, so
 * the first fill and later changes run through OnCurrencyValueChange. That handler ignores other
 * currencies and reads the balance afresh from the wallet, since the event carries only the type.
 */
#include "Progression/CurrencyDisplay.h"

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Progression/CurrencyFormat.h"
#include "Progression/CurrencyManager.h"
#include "Tween/Tweens.h"

namespace InkDojo {

void CurrencyDisplay::Reflect(Engine::Reflector& r) {
  r.Field("currencyType", currencyType);
  r.Field("textDisplay", textDisplay);
  r.Field("tmpDisplay", tmpDisplay);
  r.Field("currencyIcon", currencyIcon);
  r.Field("timeAnimCounter", timeAnimCounter);
}

void CurrencyDisplay::Awake() {
  TrelvoBehaviour::Awake();
  // Connected before the wallet lookup, so a display that finds no wallet here still hears later
  // changes.
  _change = CurrencyManager::onCurrencyValueChange().Connect([this](CurrencyType t) { OnCurrencyValueChange(t); });
  CurrencyManager* wallet = CurrencyManager::Instance();
  if (!wallet) {
    Engine::Debug::LogError(gameObject()->Path() + ": no wallet in the scene; the display shows nothing", this);
    return;
  }
  if (currencyIcon) currencyIcon->sprite = wallet->GetCurrencyIcon(currencyType);
}

void CurrencyDisplay::OnEnable() {
  // A refresh of every display of this currency; the balance stays.
  if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->AddCurrency(currencyType, 0);
}

void CurrencyDisplay::OnCurrencyValueChange(CurrencyType changed) {
  if (changed != currencyType) return;
  CurrencyManager* wallet = CurrencyManager::Instance();
  if (!wallet) return;
  const int balance = wallet->GetCurrency(currencyType);
  const std::string separator(CurrencyFormat::GroupSeparator(*this));
  if (textDisplay) textDisplay->text = CurrencyFormat::ZeroZeroComma(balance, separator);
  if (!tmpDisplay) return;
  // An earlier count still running would write to the same label as the new one, so it is stopped
  // before the shown number is read.
  Engine::Tweens::Kill(tmpDisplay.Get(), false);
  int shown = 0;
  if (!CurrencyFormat::TryParse(tmpDisplay->text, shown)) {
    // Nothing to count from: the label takes the balance at once.
    tmpDisplay->text = CurrencyFormat::Thousands(balance, separator);
    return;
  }
  // The callback outlives this call, so it holds its own reference and checks it before each
  // write.
  Engine::Ref<Engine::Text> label = tmpDisplay;
  Engine::Tweens::Counter(label.Get(), shown, balance, timeAnimCounter, [label, separator](const std::string& text) {
    if (label) label->text = CurrencyFormat::Regroup(text, separator);
  });
}

}  // namespace InkDojo
