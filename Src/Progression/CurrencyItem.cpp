/*
 * Hands the reflector an item's currency type and icon under fixed field names.
 */
#include "Progression/CurrencyItem.h"

#include "Core/Reflector.h"

namespace InkDojo {

void CurrencyItem::Reflect(Engine::Reflector& r) {
  r.Field("currencyType", currencyType);
  r.Field("iconCurrency", iconCurrency);
}

}  // namespace InkDojo
