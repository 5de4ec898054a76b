/*
 * Writes the posted record as one flat JSON object of device and game fields with the session
 * nested last, passing the choice to leave out list contents down to the session.
 */
#include "Analytics/AppData.h"

namespace Trelvo::Corvane {

nlohmann::ordered_json AppData::ToJson(bool lists) const {
  nlohmann::ordered_json j;
  j["device_key"] = device_key;
  j["device_platform"] = device_platform;
  j["device_advertising_id"] = device_advertising_id;
  j["device_model"] = device_model;
  j["device_os_version"] = device_os_version;
  j["device_memory_size"] = device_memory_size;
  j["device_processor_count"] = device_processor_count;
  j["device_processor_frequency"] = device_processor_frequency;
  j["device_processor_type"] = device_processor_type;
  j["game_key"] = game_key;
  j["game_version"] = game_version;
  j["game_ab_testing"] = game_ab_testing;
  j["sdk_version"] = sdk_version;
  // Without an open session the key stays, with null as its value.
  j["session"] = session ? session->ToJson(lists) : nlohmann::ordered_json(nullptr);
  return j;
}

}  // namespace Trelvo::Corvane
