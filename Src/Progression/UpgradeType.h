#pragma once

#include <string_view>
#include <utility>

#include "Core/ReflectEnum.h"

namespace InkDojo {

// Stored as int; the names are part of the stored keys ("UPG_LEVEL_HealthUp").
enum class UpgradeType : int { None = 0, LongerTimer = 1, HealthUp = 2, GoldEarningsUp = 3, AttackUp = 4 };

}  // namespace InkDojo

template <>
struct Engine::ReflectEnum<InkDojo::UpgradeType> {
  static constexpr std::pair<InkDojo::UpgradeType, std::string_view> names[] = {
      {InkDojo::UpgradeType::None, "None"},
      {InkDojo::UpgradeType::LongerTimer, "LongerTimer"},
      {InkDojo::UpgradeType::HealthUp, "HealthUp"},
      {InkDojo::UpgradeType::GoldEarningsUp, "GoldEarningsUp"},
      {InkDojo::UpgradeType::AttackUp, "AttackUp"}};
};
