/*
 * Stores keyframes in time order and computes a curve's value at any time. Every path that changes
 * the keys either sorts them or inserts in place, because evaluation relies on binary search and
 * on the first and last key bounding the curve. Evaluation first maps an outside time into the key
 * span by the wrap mode, then finds the segment, trying the caller's remembered one first, and
 * blends its two keys. The JSON and reflection code reads and writes the same keys and wrap modes.
 */
#include "Anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "App/Debug.h"
#include "Core/JsonText.h"
#include "Core/Reflector.h"

namespace Engine {

namespace {
constexpr float INF = std::numeric_limits<float>::infinity();

// fmod keeps the sign of x, so a negative result is moved up by one period: for x = -0.25 and m =
// 1 it goes from -0.25 to 0.75. The period m must be above zero.
float PositiveMod(float x, float m) {
  float r = std::fmod(x, m);
  return r < 0 ? r + m : r;
}

// JSON has no literal for infinity, so it travels as a string, which WriteNumber produces. When
// this returns false, out is unchanged.
bool ReadNumber(const nlohmann::json& j, float& out) {
  if (j.is_number()) {
    out = j.get<float>();
    return true;
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "Infinity" || s == "inf") return out = INF, true;
    if (s == "-Infinity" || s == "-inf") return out = -INF, true;
  }
  return false;
}

nlohmann::json WriteNumber(float v) {
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return v;
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) { Sort(); }

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times would make a segment of zero length, so they collapse to a single key and valueEnd
  // is dropped.
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  // The equal-time case has returned by now, so the divisor is not zero. Linear(0, 0, 2, 4) gives
  // slope 2, and with that slope at both ends the cubic reduces to the straight line.
  float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({Keyframe(timeStart, valueStart, slope, slope), Keyframe(timeEnd, valueEnd, slope, slope)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, value)});
  return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

void AnimationCurve::Sort() {
  // Stable, so keys sharing a time keep their given order. Between other keys such a pair makes a
  // step: the first ends the segment before it, the second starts the one after.
  std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  _keys = std::move(keys);
  Sort();
}

int AnimationCurve::AddKey(Keyframe key) {
  // lower_bound gives the first key not before the new time, which is either the key to replace or
  // the place to insert. Adding time 1 to keys at 0 and 2 returns index 1.
  auto it =
      std::lower_bound(_keys.begin(), _keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
  if (it != _keys.end() && it->time == key.time) {
    *it = key;
  } else {
    it = _keys.insert(it, key);
  }
  return static_cast<int>(it - _keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
  // An index out of range is ignored. A segment number a caller still holds may now lie past the
  // end, which Evaluate tolerates because it checks the bound first.
  if (index < 0 || index >= length()) return;
  _keys.erase(_keys.begin() + index);
}

// Needs at least one key, since it reads the front and back.
float AnimationCurve::WrapTime(float time) const {
  float first = _keys.front().time;
  float last = _keys.back().time;
  float span = last - first;
  if (time >= first && time <= last) return time;
  WrapMode mode = time < first ? preWrapMode : postWrapMode;
  // A zero span has no period to repeat, so it clamps whatever the mode; this also keeps zero out
  // of the modulo below.
  if (span <= 0 || mode == WrapMode::Clamp) return std::clamp(time, first, last);
  // With keys from 0 to 2, time 5 maps to 1 and time -0.5 maps to 1.5.
  if (mode == WrapMode::Loop) return first + PositiveMod(time - first, span);
  // The period is there and back, twice the span, and the second half runs in reverse. With keys
  // from 0 to 2, time 3 gives m = 3, which is past 2, so the result is 4 - 3 = 1.
  float m = PositiveMod(time - first, 2 * span);
  return first + (m > span ? 2 * span - m : m);
}

bool AnimationCurve::SamplesAreFinite() const {
  // Each of the cubic's four terms stays within a few times this bound.
  constexpr float BOUND = 1e30f;
  // A NaN fails this comparison, so it is rejected along with values that are too large.
  auto small = [](float v) { return std::fabs(v) <= BOUND; };
  for (size_t i = 0; i < _keys.size(); ++i) {
    if (!small(_keys[i].value)) return false;
    if (i + 1 == _keys.size()) break;
    const Keyframe& k0 = _keys[i];
    const Keyframe& k1 = _keys[i + 1];
    const float dt = k1.time - k0.time;
    // Two finite times far enough apart can still overflow when subtracted.
    if (!std::isfinite(dt)) return false;
    if (dt <= 0 || std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) continue;  // a key's value, held
    // Tangents are tested multiplied by dt because that is how the cubic uses them. The first
    // key's inTangent and the last key's outTangent belong to no segment and are not tested.
    if (!small(dt * k0.outTangent) || !small(dt * k1.inTangent)) return false;
  }
  return true;
}

float AnimationCurve::Evaluate(float time) const {
  int segment = 0;
  return Evaluate(time, segment);
}

float AnimationCurve::EvaluateSearched(float time, int& segment) const {
  const size_t n = _keys.size();
  if (n == 0) return 0;
  if (n == 1) return _keys.front().value;
  const Keyframe* k = _keys.data();
  const Keyframe& first = k[0];
  const Keyframe& last = k[n - 1];
  // Inside the keys (nearly every call: clips sample their own span) there
  // is nothing to wrap.
  const float t = time >= first.time && time <= last.time ? time : WrapTime(time);
  // These two exits leave t strictly between the first and last key, so a segment holding it
  // exists. They leave the caller's segment as it was.
  if (t <= first.time) return first.value;
  if (t >= last.time) return last.value;
  // The segment is the last key at or before t and the one after it, the
  // same one a search finds; a clip's time moves forward a frame at a time,
  // so the segment of the previous call, or the next one, nearly always is it.
  size_t i = static_cast<size_t>(segment);
  // The bound is tested before any key is read, since the remembered segment may come from a time
  // when the curve had more keys.
  if (!(i + 1 < n && k[i].time <= t && t < k[i + 1].time)) {
    if (i + 2 < n && k[i + 1].time <= t && t < k[i + 2].time) {
      ++i;
    } else {
      // With keys at 0, 1, 2 and 3, a jump from segment 0 to t = 2.5 fails both quick checks; the
      // first key after t is at index 3, so the segment is 2.
      const Keyframe* hi = std::upper_bound(k, k + n, t, [](float v, const Keyframe& key) { return v < key.time; });
      if (hi == k + n) return t;  // not a number: no key comes after it
      i = static_cast<size_t>(hi - k) - 1;
    }
    segment = static_cast<int>(i);
  }
  return Hermite(k[i], k[i + 1], t);
}

const char* AnimationCurve::WrapModeName(WrapMode mode) {
  switch (mode) {
    case WrapMode::Clamp: return "Clamp";
    case WrapMode::Loop: return "Loop";
    case WrapMode::PingPong: return "PingPong";
  }
  return "Clamp";
}

bool AnimationCurve::ParseWrapMode(std::string_view name, WrapMode& out) {
  // Four names mean Clamp, and writing the mode back gives only "Clamp".
  if (name == "Clamp" || name == "ClampForever" || name == "Once" || name == "Default")
    return out = WrapMode::Clamp, true;
  if (name == "Loop") return out = WrapMode::Loop, true;
  if (name == "PingPong") return out = WrapMode::PingPong, true;
  return false;
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& j, std::string_view where) {
  AnimationCurve curve;
  if (!j.is_object()) {
    Debug::LogError(fmt::format("{}: a curve must be an object with \"keys\"", where));
    return curve;
  }
  auto keys = j.find("keys");
  // Bad or absent "keys" leave the curve empty, but the wrap modes below are still read.
  if (keys != j.end() && !keys->is_array()) {
    Debug::LogError(fmt::format("{}.keys: must be an array of keys", where));
  } else if (keys != j.end()) {
    std::vector<Keyframe> read;
    for (size_t i = 0; i < keys->size(); ++i) {
      const auto& k = (*keys)[i];
      Keyframe key;
      bool ok = false;
      if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
        ok = ReadNumber(k[0], key.time) && ReadNumber(k[1], key.value);
        if (ok && k.size() == 4) ok = ReadNumber(k[2], key.inTangent) && ReadNumber(k[3], key.outTangent);
      } else if (k.is_object() && k.contains("time") && k.contains("value")) {
        ok = ReadNumber(k["time"], key.time) && ReadNumber(k["value"], key.value);
        if (ok && k.contains("inTangent")) ok = ReadNumber(k["inTangent"], key.inTangent);
        if (ok && k.contains("outTangent")) ok = ReadNumber(k["outTangent"], key.outTangent);
      }
      // Times must be finite because sorting and segment lengths depend on them; values and
      // tangents may be infinite.
      if (ok && !std::isfinite(key.time)) ok = false;
      if (!ok) {
        Debug::LogError(
            fmt::format("{}.keys[{}]: expected [time, value] or [time, value, inTangent, outTangent]", where, i));
        continue;
      }
      read.push_back(key);
    }
    curve.SetKeys(std::move(read));
  }
  for (auto [field, mode] : {std::pair{"preWrapMode", &curve.preWrapMode}, {"postWrapMode", &curve.postWrapMode}}) {
    auto it = j.find(field);
    if (it == j.end()) continue;
    // On failure the mode keeps its Clamp default, since ParseWrapMode writes only when it knows
    // the name.
    if (!it->is_string() || !ParseWrapMode(it->get_ref<const std::string&>(), *mode))
      Debug::LogError(
          fmt::format("{}.{}: unknown wrap mode {} (Clamp, Loop or PingPong)", where, field, JsonText::Dump(*it)));
  }
  return curve;
}

nlohmann::json AnimationCurve::ToJson() const {
  nlohmann::json keys = nlohmann::json::array();
  // Writes all four numbers for each key, so tangents survive a round trip through FromJson.
  for (const Keyframe& k : _keys)
    keys.push_back({WriteNumber(k.time), WriteNumber(k.value), WriteNumber(k.inTangent), WriteNumber(k.outTangent)});
  return {{"keys", keys}, {"preWrapMode", WrapModeName(preWrapMode)}, {"postWrapMode", WrapModeName(postWrapMode)}};
}

void Keyframe::Reflect(Reflector& r) {
  r.Field("time", time);
  r.Field("value", value);
  r.Field("inTangent", inTangent);
  r.Field("outTangent", outTangent);
}

void AnimationCurve::Reflect(Reflector& r) {
  using Mode = Reflector::Mode;
  if (r.mode() == Mode::Capture || r.mode() == Mode::Apply) {
    // Cloning copies the keys as they are; the pointers it keeps must outlive this call.
    r.Field("keys", _keys);
  } else if (r.IsReading()) {
    // Optional, so that absent "keys" can be told from an empty list: absent leaves the current
    // keys alone, while an empty list clears them.
    std::optional<std::vector<std::vector<float>>> keys;
    r.Field("keys", keys);
    if (keys) {
      std::vector<Keyframe> read;
      for (size_t i = 0; i < keys->size(); ++i) {
        const auto& k = (*keys)[i];
        if (k.size() == 2 || k.size() == 4) {
          read.emplace_back(k[0], k[1], k.size() == 4 ? k[2] : 0.0f, k.size() == 4 ? k[3] : 0.0f);
        } else {
          Debug::LogError(
              fmt::format("AnimationCurve key {} has {} numbers; expected [time, value] or [time, value, "
                          "inTangent, outTangent]",
                          i, k.size()));
        }
      }
      // Goes through SetKeys to restore time order, as the data may list keys in any order.
      SetKeys(std::move(read));
    }
  } else {
    std::vector<std::vector<float>> keys;
    for (const Keyframe& k : _keys) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    r.Field("keys", keys);
  }
  r.Field("preWrapMode", preWrapMode);
  r.Field("postWrapMode", postWrapMode);
}

}  // namespace Engine
