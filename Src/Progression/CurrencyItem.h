#pragma once

#include <memory>

#include "Frame/TrelvoBehaviour.h"
#include "Progression/CurrencyType.h"
#include "Render/Sprite.h"

namespace InkDojo {

// One currency in use, on the wallet's own object: its type and its icon.
class CurrencyItem : public TrelvoBehaviour {
 public:
  CurrencyType currencyType = CurrencyType::None;
  std::shared_ptr<Engine::Sprite> iconCurrency;

  void Reflect(Engine::Reflector& r) override;
};

}  // namespace InkDojo
