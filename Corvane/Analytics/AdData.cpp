/*
 * Turns one paid impression into a JSON object whose keys keep the order of the assignments; an
 * absent string still gets its key, with null as the value.
 */
#include "Analytics/AdData.h"

#include "Analytics/JsonNullable.h"

namespace Trelvo::Corvane {

nlohmann::ordered_json AdData::ToJson() const {
  nlohmann::ordered_json j;
  j["revenue"] = revenue;
  j["country_code"] = JsonNullable(country_code);
  j["currency"] = JsonNullable(currency);
  j["network_name"] = JsonNullable(network_name);
  j["ad_unit_id"] = JsonNullable(ad_unit_id);
  j["network_placement"] = JsonNullable(network_placement);
  j["placement"] = JsonNullable(placement);
  j["creative_id"] = JsonNullable(creative_id);
  return j;
}

}  // namespace Trelvo::Corvane
