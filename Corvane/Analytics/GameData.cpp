/*
 * Writes one game as a four-key JSON object, in the order assigned here.
 */
#include "Analytics/GameData.h"

namespace Trelvo::Corvane {

nlohmann::ordered_json GameData::ToJson() const {
  nlohmann::ordered_json j;
  j["level"] = level;
  j["score"] = score;
  j["status"] = status;
  j["playtime"] = playtime;
  return j;
}

}  // namespace Trelvo::Corvane
