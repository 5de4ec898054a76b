#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Trelvo::Corvane {

// One game of a session: "START" while it runs, then "WIN" or "LOSE".
struct GameData {
  int level = 0;
  float score = 0.0f;
  std::string status = "START";
  int playtime = 0;  // ms; 0 until known

  nlohmann::ordered_json ToJson() const;
};

}  // namespace Trelvo::Corvane
