#pragma once

#include <string>

#include "Core/Event.h"
#include "Core/GameObject.h"
#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "Progression/CurrencyType.h"
#include "Progression/UpgradeType.h"
#include "UI/Button.h"
#include "UI/Text.h"

namespace InkDojo {

// One upgrade button of the home screen: its level is stored under
// "UPG_LEVEL_" + the type's name and has no maximum; its gold price grows
// linearly with the level; it stays locked below its dojo level. The price
// shows white when the player can afford it, red when not.
class BUpgrade : public TrelvoBehaviour {
 public:
  static constexpr const char* UPG_LEVEL = "UPG_LEVEL_";
  static constexpr float ADDED_PRICE_PER_LEVEL_FACTOR = 0.5f;
  static constexpr float COLOR_DURATION = 0.25f;

  UpgradeType upgradeType = UpgradeType::None;
  int priceBase = 0;
  float addedPricePerLevelFactor = ADDED_PRICE_PER_LEVEL_FACTOR;
  int unlockAtDojoLevel = 1;

  // "UPG_LEVEL_" and the type's name, read and written at the time of use.
  static std::string LevelKey(UpgradeType type);
  int upgradeLevel() const;
  void SetUpgradeLevel(int level);

  // ((factor x base) x level) + base in single precision, rounded half to
  // even: base 25, factor 0.5 costs 25, 38, 50, 62, 75, 88 for levels 0 to 5.
  int price() const;
  static int Price(int priceBase, float factor, int level);

  // Lock, price text, colour and clickability against the gold balance.
  void UpdateCanBuyFeedback();
  // The same against the balance of `currencyType`.
  void UpdateCanBuyFeedback(CurrencyType currencyType);

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnClick();
  void BuyUpgrade();

  Engine::Ref<Engine::Button> _button;
  Engine::Ref<Engine::Text> _tPrice;
  Engine::Ref<Engine::Text> _tLock;
  Engine::Ref<Engine::GameObject> _lock;

  Engine::Connection _currencyChanged;
  Engine::Connection _click;
  Engine::Connection _language;
};

}  // namespace InkDojo
