/*
 * Turns the install attribution into a flat JSON object with a fixed set of keys in assignment
 * order: flags are written as booleans even when nothing is known, while unknown strings become
 * null.
 */
#include "Analytics/AttributionData.h"

#include "Analytics/JsonNullable.h"

namespace Trelvo::Corvane {

nlohmann::ordered_json AttributionData::ToJson() const {
  nlohmann::ordered_json j;
  j["is_init"] = is_init;
  j["advertising_id"] = JsonNullable(advertising_id);
  j["ad_network"] = JsonNullable(ad_network);
  j["campaign_id"] = JsonNullable(campaign_id);
  j["campaign_name"] = JsonNullable(campaign_name);
  j["site_id"] = JsonNullable(site_id);
  j["referrer"] = JsonNullable(referrer);
  j["deferred_deeplink_url"] = JsonNullable(deferred_deeplink_url);
  j["clicked_attribution_link"] = clicked_attribution_link;
  j["is_first_session"] = is_first_session;
  return j;
}

}  // namespace Trelvo::Corvane
