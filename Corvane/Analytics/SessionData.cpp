/*
 * Counts a session's named events and serialises the session with its games and impressions. Empty
 * collections are written as empty arrays or objects, not null, so a record has the same keys with
 * or without its lists.
 */
#include "Analytics/SessionData.h"

namespace Trelvo::Corvane {

namespace {
nlohmann::ordered_json AdList(const std::vector<AdData>& ads) {
  // Created as an array explicitly; a default value would be written as null when there are no
  // ads.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& ad : ads) list.push_back(ad.ToJson());
  return list;
}
}  // namespace

void SessionData::AddEvent(const std::string& name, int amount) {
  // A linear search that keeps first-seen order: adding 1 and then 2 under one name leaves a
  // single entry of 3.
  for (auto& [n, count] : events)
    if (n == name) {
      count += amount;
      return;
    }
  events.emplace_back(name, amount);
}

int SessionData::EventCount(const std::string& name) const {
  for (const auto& [n, count] : events)
    if (n == name) return count;
  // A name never added reads as 0.
  return 0;
}

nlohmann::ordered_json SessionData::ToJson(bool lists) const {
  nlohmann::ordered_json j;
  j["key"] = key;
  j["is_first"] = is_first;
  j["is_consent_flow_shown"] = is_consent_flow_shown;
  j["consent_flow_status"] = consent_flow_status;
  j["nb_start"] = nb_start;
  j["nb_win"] = nb_win;
  j["nb_lose"] = nb_lose;
  j["playtime"] = playtime;
  j["time_load"] = time_load;
  j["time_no_ads"] = time_no_ads;
  j["time_ads"] = time_ads;
  j["fps"] = fps;
  j["fps_no_ads"] = fps_no_ads;
  j["fps_ads"] = fps_ads;
  j["app_tracking_status"] = app_tracking_status;
  j["push_notif_status"] = push_notif_status;
  j["attribution"] = attribution ? attribution->ToJson() : nlohmann::ordered_json(nullptr);
  j["bundleID"] = bundleID;
  j["mmp"] = mmp;
  j["mediation"] = mediation;
  j["installerName"] = installerName;
  j["subplatform"] = subplatform;
  nlohmann::ordered_json ev = nlohmann::ordered_json::object();
  for (const auto& [name, count] : events) ev[name] = count;
  j["events"] = std::move(ev);
  nlohmann::ordered_json games_ = nlohmann::ordered_json::array();
  // A shared empty list lets the choices below bind by reference, without copying an ad list.
  static const std::vector<AdData> none;
  if (lists)
    for (const auto& g : games)
      if (g) games_.push_back(g->ToJson());
  j["games"] = std::move(games_);
  j["inApps"] = nlohmann::ordered_json::array();
  j["ads_interstitial"] = AdList(lists ? ads_interstitial : none);
  j["ads_rewarded"] = AdList(lists ? ads_rewarded : none);
  j["ads_banner"] = AdList(lists ? ads_banner : none);
  j["ads_inapp"] = nlohmann::ordered_json::array();
  return j;
}

}  // namespace Trelvo::Corvane
