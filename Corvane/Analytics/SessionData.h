#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Analytics/AdData.h"
#include "Analytics/AttributionData.h"
#include "Analytics/GameData.h"

namespace Trelvo::Corvane {

// One application session of the analytics record, from start-up or a
// return to the foreground to the next move to the background or the quit.
struct SessionData {
  std::string key;  // random version 4 UUID, lower-case
  bool is_first = false;
  bool is_consent_flow_shown = false;
  int consent_flow_status = 0;
  int nb_start = 0;
  int nb_win = 0;
  int nb_lose = 0;
  int playtime = 0;  // ms of game time
  int time_load = 0;
  int time_no_ads = 0;
  int time_ads = 0;
  int fps = 0;
  int fps_no_ads = 0;
  int fps_ads = 0;
  std::string app_tracking_status;
  std::string push_notif_status;
  std::optional<AttributionData> attribution;
  std::string bundleID;
  std::string mmp;
  std::string mediation;
  std::string installerName;
  std::string subplatform = "Google";
  // Event counters in the order they first appeared.
  std::vector<std::pair<std::string, int>> events;
  // Games in start order; the open one is shared with the manager.
  std::vector<std::shared_ptr<GameData>> games;
  std::vector<AdData> ads_interstitial;
  std::vector<AdData> ads_rewarded;
  std::vector<AdData> ads_banner;

  void AddEvent(const std::string& name, int amount);
  int EventCount(const std::string& name) const;

  // `lists` false leaves the games and ad lists empty.
  nlohmann::ordered_json ToJson(bool lists = true) const;
};

}  // namespace Trelvo::Corvane
