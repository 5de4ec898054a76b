#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Trelvo::Corvane {

// One paid ad impression, as the ad mediation service reported it.
struct AdData {
  float revenue = 0.0f;
  std::optional<std::string> country_code;
  std::optional<std::string> currency;  // never filled: always null
  std::optional<std::string> network_name;
  std::optional<std::string> ad_unit_id;
  std::optional<std::string> network_placement;
  std::optional<std::string> placement;
  std::optional<std::string> creative_id;

  nlohmann::ordered_json ToJson() const;
};

}  // namespace Trelvo::Corvane
