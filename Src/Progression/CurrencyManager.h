#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Event.h"
#include "Core/Ref.h"
#include "Frame/Singleton.h"
#include "Progression/CurrencyItem.h"
#include "Progression/CurrencyType.h"
#include "Render/Sprite.h"

namespace InkDojo {

// The wallet: one stored balance per currency (CURRENCY_GOLD, CURRENCY_GEM),
// never below zero, every change announced through one program-wide event.
// Balances are read and written through the service data store at the
// moment of use; nothing is cached.
class CurrencyManager : public Singleton<CurrencyManager> {
 public:
  using CurrencyType = InkDojo::CurrencyType;
  static constexpr int HOOK_ORDER = Engine::HookOrder::GAME_INSTANCE;
  static constexpr const char* PREFIX = "CURRENCY_";

  // Raised after every AddCurrency and SubCurrency, once the store holds the
  // new balance. Program-wide: it outlives any wallet, so subscribers keep a
  // Connection or subscribe with themselves as the owner.
  static Engine::Event<CurrencyType>& onCurrencyValueChange();

  int GetCurrency(CurrencyType type) const;
  // Stores `value` as is and tells nobody.
  void SetCurrency(CurrencyType type, int value);
  // `value` may be negative; the balance stays at 0 or above.
  void AddCurrency(CurrencyType type, int value);
  void SubCurrency(CurrencyType type, int value);
  bool CanBuy(CurrencyType type, int value) const;
  // The icon of the first CurrencyItem of that type; empty (logged) when none.
  std::shared_ptr<Engine::Sprite> GetCurrencyIcon(CurrencyType ct) const;

  static std::string Key(CurrencyType type);
  static std::string Name(CurrencyType type);

  int HookOrder() const override { return HOOK_ORDER; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Store(CurrencyType type, int value);

  std::vector<Engine::Ref<CurrencyItem>> _currencyItems;
};

}  // namespace InkDojo
