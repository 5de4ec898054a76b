/*
 * Turns the JSON form of a clip into tracks and answers which part of a clip applies at a given
 * time. FromJson reads the float tracks, then the reference tracks, and drops a bad one with a log
 * line while the rest load. Both passes feed one running maximum of key times, which becomes the
 * clip's length when the data gives none. Wrap and KeyAt serve playback: one folds a time into the
 * loop, the other picks the reference key in force.
 */
#include "Anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "App/Debug.h"

namespace Engine {

namespace {
// Matches by prefix, so "localScale.x" gives Transform. The empty string means no default exists,
// and ReadTarget then rejects the track.
std::string DefaultType(std::string_view property) {
  if (property.starts_with("localPosition") || property.starts_with("localEulerAngles") ||
      property.starts_with("localScale"))
    return "Transform";
  if (property == "active") return "GameObject";
  return {};
}

// Reads path, type and property of a track; false (logged) when they are unusable.
bool ReadTarget(const nlohmann::json& t, std::string_view where, std::string& path, std::string& type,
                std::string& property) {
  if (!t.is_object() || !t.contains("property") || !t["property"].is_string()) {
    Debug::LogError(fmt::format("{}: a track needs a \"property\"", where));
    return false;
  }
  property = t["property"].get<std::string>();
  path = t.value("path", std::string());
  // A "type" that is not a string counts as left out and falls back to the default.
  type = t.contains("type") && t["type"].is_string() ? t["type"].get<std::string>() : DefaultType(property);
  if (type.empty()) {
    Debug::LogError(fmt::format("{}: the track of {} needs a \"type\"", where, property));
    return false;
  }
  return true;
}
}  // namespace

float AnimationClip::Wrap(float t, float length) {
  // A float's remainder is exact and itself a float. Below 2^29 loops,
  // n × length fits a double's 53 bits, so t − n × length is exact; the
  // quotient's floor is then off by one at most, which the remainder's
  // range shows and one exact step mends.
  const double x = t;
  const double y = length;
  // The negated form also sends a NaN time or length to fmod, along with a zero, negative or
  // infinite length and quotients too large for the exact path.
  if (!(y > 0 && std::isfinite(y) && x < y * 536870912.0)) return std::fmod(t, length);
  // For t = 1.25 and length = 0.5 the quotient is 2.5, n is 2 and r is 0.25.
  const double n = std::floor(x / y);
  double r = x - n * y;
  if (r < 0)
    r += y;
  else if (r >= y)
    r -= y;
  return static_cast<float>(r);
}

int AnimationClip::ReferenceTrack::KeyAt(float time) const {
  // Finds the first key strictly after the time and steps back one. With keys at 0 and 0.25, time
  // 0.1 gives 0, time 0.25 gives 1, and time -1 stays at 0. Of several keys at one time, the last
  // is chosen.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const ReferenceKey& k) { return t < k.time; });
  return it == keys.begin() ? 0 : static_cast<int>(it - keys.begin()) - 1;
}

AnimationClip AnimationClip::FromJson(const nlohmann::json& j, std::string name, std::string_view where) {
  AnimationClip clip;
  clip.name = std::move(name);
  if (!j.is_object()) {
    Debug::LogError(fmt::format("{}: a clip must be an object", where));
    return clip;
  }
  clip.loop = j.value("loop", false);
  float lastKey = 0;
  if (auto it = j.find("curves"); it != j.end() && it->is_array()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const auto& t = (*it)[i];
      std::string here = fmt::format("{}.curves[{}]", where, i);
      FloatTrack track;
      if (!ReadTarget(t, here, track.path, track.type, track.property)) continue;
      track.curve = AnimationCurve::FromJson(t, here);
      if (track.curve.length() == 0) {
        Debug::LogError(fmt::format("{}: the track of {} has no keys", here, track.property));
        continue;
      }
      // The curve keeps its keys sorted, so the last one has the greatest time; the check above
      // guarantees there is one.
      lastKey = std::max(lastKey, track.curve.keys().back().time);
      clip.curves.push_back(std::move(track));
    }
  }
  if (auto it = j.find("references"); it != j.end() && it->is_array()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const auto& t = (*it)[i];
      std::string here = fmt::format("{}.references[{}]", where, i);
      ReferenceTrack track;
      if (!ReadTarget(t, here, track.path, track.type, track.property)) continue;
      // A lasting empty array for the reference below to bind to, so a track without "keys"
      // reaches the same "has no keys" message as one with an empty list.
      static const nlohmann::json NO_KEYS = nlohmann::json::array();
      const auto found = t.find("keys");
      const nlohmann::json& keys = found != t.end() ? *found : NO_KEYS;
      for (size_t k = 0; k < keys.size(); ++k) {
        const auto& key = keys[k];
        if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_string()) {
          Debug::LogError(fmt::format("{}.keys[{}]: expected [time, \"asset path\"]", here, k));
          continue;
        }
        track.keys.push_back({key[0].get<float>(), key[1].get<std::string>()});
      }
      if (track.keys.empty()) {
        Debug::LogError(fmt::format("{}: the track of {} has no keys", here, track.property));
        continue;
      }
      // KeyAt's binary search needs this order. A stable sort keeps keys of equal time in file
      // order, so the one written later wins.
      std::stable_sort(track.keys.begin(), track.keys.end(),
                       [](const ReferenceKey& a, const ReferenceKey& b) { return a.time < b.time; });
      lastKey = std::max(lastKey, track.keys.back().time);
      clip.references.push_back(std::move(track));
    }
  }
  // A given length may differ from the last key's time: keys ending at 0.5 with a length of 1 make
  // a clip that lasts 1. Because lastKey starts at 0, the fallback is never negative.
  clip.length = j.contains("length") && j["length"].is_number() ? j["length"].get<float>() : lastKey;
  if (clip.length < 0) {
    Debug::LogError(fmt::format("{}.length: must not be negative", where));
    clip.length = lastKey;
  }
  return clip;
}

}  // namespace Engine
