#pragma once

#include <string_view>
#include <utility>

#include "Core/ReflectEnum.h"

namespace Engine {

// The preset patterns a phone's haptics package plays, under the numbers by
// which the package knows them.
enum class HapticPattern {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
};

template <>
struct ReflectEnum<HapticPattern> {
  static constexpr std::pair<HapticPattern, std::string_view> names[] = {
      {HapticPattern::Selection, "Selection"},     {HapticPattern::Success, "Success"},
      {HapticPattern::Warning, "Warning"},         {HapticPattern::Failure, "Failure"},
      {HapticPattern::LightImpact, "LightImpact"}, {HapticPattern::MediumImpact, "MediumImpact"},
      {HapticPattern::HeavyImpact, "HeavyImpact"}, {HapticPattern::RigidImpact, "RigidImpact"},
      {HapticPattern::SoftImpact, "SoftImpact"}};
};

// "LightImpact" for HapticPattern::LightImpact; "" for a value outside the set.
constexpr std::string_view HapticPatternName(HapticPattern pattern) {
  for (const auto& [value, name] : ReflectEnum<HapticPattern>::names)
    if (value == pattern) return name;
  return {};
}

}  // namespace Engine
