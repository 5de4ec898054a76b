/*
 * Defines the currencies and the names reflection knows them by.
 */
#pragma once

#include <string_view>
#include <utility>

#include "Core/ReflectEnum.h"

namespace InkDojo {

// Stored as int.
enum class CurrencyType : int { None = 0, Gold = 1, Gem = 2 };

}  // namespace InkDojo

// A new currency needs a row here and a case in CurrencyManager::Name; without that case, value 3
// would be stored under "CURRENCY_3".
template <>
struct Engine::ReflectEnum<InkDojo::CurrencyType> {
  static constexpr std::pair<InkDojo::CurrencyType, std::string_view> names[] = {{InkDojo::CurrencyType::None, "None"},
                                                                                 {InkDojo::CurrencyType::Gold, "Gold"},
                                                                                 {InkDojo::CurrencyType::Gem, "Gem"}};
};
