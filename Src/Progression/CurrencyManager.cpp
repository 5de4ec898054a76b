#include "Progression/CurrencyManager.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Data/ADataManager.h"

namespace InkDojo {

using Trelvo::Corvane::ADataManager;

// Per run: a handler subscribed in one run never hears the next.
namespace {
struct Wallet {
  Engine::Event<CurrencyType> onChange;
};
}  // namespace

Engine::Event<CurrencyType>& CurrencyManager::onCurrencyValueChange() {
  return Engine::EngineLoop::RunLocal<Wallet>().onChange;
}

std::string CurrencyManager::Name(CurrencyType type) {
  switch (type) {
    case CurrencyType::None: return "None";
    case CurrencyType::Gold: return "Gold";
    case CurrencyType::Gem: return "Gem";
  }
  return std::to_string(static_cast<int>(type));
}

std::string CurrencyManager::Key(CurrencyType type) {
  std::string name = Name(type);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  return PREFIX + name;
}

// The single-instance rule of every singleton, after the base creation
// hook, with the wallet's own warning for a duplicate.
void CurrencyManager::Awake() {
  TrelvoBehaviour::Awake();
  if (!AwakeSingleton()) {
    Engine::Debug::LogWarning("A singleton can only be instantiated once!", this);
    return;
  }
  _currencyItems.clear();
  for (CurrencyItem* item : gameObject()->GetComponents<CurrencyItem>()) _currencyItems.emplace_back(item);
}

void CurrencyManager::Start() {
  // One notification per currency, so every display starts from the stored
  // balance.
  for (const auto& item : _currencyItems)
    if (item) AddCurrency(item->currencyType, 0);
}

int CurrencyManager::GetCurrency(CurrencyType type) const { return ADataManager::GetInt(Key(type), 0); }

void CurrencyManager::SetCurrency(CurrencyType type, int value) { Store(type, value); }

void CurrencyManager::Store(CurrencyType type, int value) { ADataManager::SetInt(Key(type), value); }

namespace {
// Sums in 64 bits so a huge grant saturates instead of wrapping.
int ClampedBalance(int64_t balance) { return static_cast<int>(std::clamp<int64_t>(balance, 0, INT_MAX)); }
}  // namespace

void CurrencyManager::AddCurrency(CurrencyType type, int value) {
  Store(type, ClampedBalance(int64_t{GetCurrency(type)} + value));
  onCurrencyValueChange().Invoke(type);
}

void CurrencyManager::SubCurrency(CurrencyType type, int value) {
  Store(type, ClampedBalance(int64_t{GetCurrency(type)} - value));
  onCurrencyValueChange().Invoke(type);
}

bool CurrencyManager::CanBuy(CurrencyType type, int value) const { return int64_t{GetCurrency(type)} - value >= 0; }

std::shared_ptr<Engine::Sprite> CurrencyManager::GetCurrencyIcon(CurrencyType ct) const {
  for (const auto& item : _currencyItems)
    if (item && item->currencyType == ct) return item->iconCurrency;
  Engine::Debug::LogError("There isn't currency item : " + Name(ct) + " on the currency manager component", this);
  return nullptr;
}

}  // namespace InkDojo
