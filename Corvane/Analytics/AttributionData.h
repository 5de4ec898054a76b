#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Trelvo::Corvane {

// The install attribution as the attribution backend learnt it. Absent
// strings are written as null.
struct AttributionData {
  bool is_init = false;
  std::optional<std::string> advertising_id;
  std::optional<std::string> ad_network;
  std::optional<std::string> campaign_id;
  std::optional<std::string> campaign_name;
  std::optional<std::string> site_id;
  std::optional<std::string> referrer;
  std::optional<std::string> deferred_deeplink_url;
  bool clicked_attribution_link = false;
  bool is_first_session = false;

  nlohmann::ordered_json ToJson() const;
};

}  // namespace Trelvo::Corvane
