#include "Progression/BUpgrade.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "App/Debug.h"
#include "Core/Reflector.h"
#include "Data/ADataManager.h"
#include "Frame/GameTexts.h"
#include "MiniGame/Player.h"
#include "Progression/CurrencyManager.h"
#include "Progression/DojoManager.h"
#include "Tween/Tweens.h"
#include "UI/UITweens.h"

namespace InkDojo {

void BUpgrade::Reflect(Engine::Reflector& r) {
  r.Field("upgradeType", upgradeType);
  r.Field("priceBase", priceBase);
  r.Field("addedPricePerLevelFactor", addedPricePerLevelFactor);
  r.Field("unlockAtDojoLevel", unlockAtDojoLevel);
  r.Field("_button", _button);
  r.Field("_tPrice", _tPrice);
  r.Field("_tLock", _tLock);
  r.Field("_lock", _lock);
}

std::string BUpgrade::LevelKey(UpgradeType type) {
  for (const auto& [value, text] : Engine::ReflectEnum<UpgradeType>::names)
    if (value == type) return std::string(UPG_LEVEL) + std::string(text);
  return std::string(UPG_LEVEL) + std::to_string(static_cast<int>(type));
}

int BUpgrade::upgradeLevel() const { return Trelvo::Corvane::ADataManager::GetInt(LevelKey(upgradeType), 0); }

void BUpgrade::SetUpgradeLevel(int level) { Trelvo::Corvane::ADataManager::SetInt(LevelKey(upgradeType), level); }

int BUpgrade::Price(int priceBase, float factor, int level) {
  const float base = static_cast<float>(priceBase);
  const float p = ((factor * base) * static_cast<float>(level)) + base;
  // Halves go to the even neighbour (the default rounding mode); a price
  // past the int range, from an absurd level, stays at its end.
  const double rounded = std::nearbyint(static_cast<double>(p));
  if (!(rounded < static_cast<double>(INT_MAX))) return INT_MAX;
  if (rounded < static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(rounded);
}

int BUpgrade::price() const { return Price(priceBase, addedPricePerLevelFactor, upgradeLevel()); }

void BUpgrade::Start() {
  // The price is in gold: another currency's change says nothing about it.
  _currencyChanged = CurrencyManager::onCurrencyValueChange().Connect([this](CurrencyType changed) {
    if (changed == CurrencyType::Gold) UpdateCanBuyFeedback(changed);
  });
  UpdateCanBuyFeedback(CurrencyType::Gold);
  _click = Bind(_button, "_button", [this] { OnClick(); });
  // The lock text is written here, not by the labels' own translation: a
  // language chosen at home has to reach it at once.
  _language = GameTexts::OnLanguageChange(*this, [this] {
    if (_tLock && DojoManager::StoredDojoLevel() < unlockAtDojoLevel)
      _tLock->text = GameTexts::Format(*this, GameTexts::UNLOCKED_AT_DOJO_LEVEL, unlockAtDojoLevel);
  });
}

void BUpgrade::OnDestroy() {
  _currencyChanged.Disconnect();
  TrelvoBehaviour::OnDestroy();
}

void BUpgrade::UpdateCanBuyFeedback() { UpdateCanBuyFeedback(CurrencyType::Gold); }

void BUpgrade::UpdateCanBuyFeedback(CurrencyType currencyType) {
  if (DojoManager::StoredDojoLevel() < unlockAtDojoLevel) {
    if (_lock) _lock->SetActive(true);
    if (_button) _button->interactable = false;
    if (_tLock) _tLock->text = GameTexts::Format(*this, GameTexts::UNLOCKED_AT_DOJO_LEVEL, unlockAtDojoLevel);
    return;
  }
  if (_lock) _lock->SetActive(false);
  const int cost = price();
  if (_tPrice) _tPrice->text = std::to_string(cost);
  CurrencyManager* wallet = CurrencyManager::Instance();
  const int balance = wallet ? wallet->GetCurrency(currencyType) : 0;
  const bool affordable = balance >= cost;
  if (_tPrice) {
    Engine::Tweens::Kill(_tPrice.Get(), false);
    Engine::UITweens::Color(_tPrice.Get(), affordable ? Engine::Color::White() : Engine::Color::Red(), COLOR_DURATION);
  }
  if (_button) _button->interactable = affordable;
}

void BUpgrade::OnClick() {
  CurrencyManager* wallet = CurrencyManager::Instance();
  if (!wallet) {
    Engine::Debug::LogError(gameObject()->Path() + ": no wallet in the scene; nothing bought", this);
    return;
  }
  if (int64_t{wallet->GetCurrency(CurrencyType::Gold)} - price() >= 0) BuyUpgrade();
}

void BUpgrade::BuyUpgrade() {
  // The wallet's change event refreshes every button, this one still at its
  // old level: until the next refresh its colour and clickability compare
  // the new balance with the old price.
  CurrencyManager::Instance()->SubCurrency(CurrencyType::Gold, price());
  SetUpgradeLevel(upgradeLevel() + 1);
  if (_tPrice) _tPrice->text = std::to_string(price());
  Player* fighter = player().Get();
  if (!fighter) {
    Engine::Debug::LogError(gameObject()->Path() + ": no player; the purchase is not animated", this);
    return;
  }
  fighter->UpgradeAnimation(upgradeType);
  if (fighter->onUpgrade.listenerCount() > 0) fighter->onUpgrade.Invoke(upgradeType);
}

}  // namespace InkDojo
