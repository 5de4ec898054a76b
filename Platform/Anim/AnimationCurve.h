#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Anim/Keyframe.h"
#include "Core/ReflectEnum.h"

namespace Engine {

// What a curve does before its first key and after its last.
enum class WrapMode { Clamp, Loop, PingPong };

template <>
struct ReflectEnum<WrapMode> {
  static constexpr std::pair<WrapMode, std::string_view> names[] = {
      {WrapMode::Clamp, "Clamp"}, {WrapMode::Loop, "Loop"}, {WrapMode::PingPong, "PingPong"}};
};

// A keyframed function of one float. Between two keys k0 and k1 the value is
// the cubic Hermite spline through (k0.time, k0.value) and (k1.time,
// k1.value) with slopes k0.outTangent and k1.inTangent; with s = (t - t0) / dt
// and dt = t1 - t0:
//   h00 = 2s^3 - 3s^2 + 1   h10 = s^3 - 2s^2 + s   h01 = -2s^3 + 3s^2   h11 = s^3 - s^2
//   value = h00 v0 + h10 dt m0 + h01 v1 + h11 dt m1
// So EaseInOut(0, 0, 1, 1) is exactly 3t^2 - 2t^3. Keys are kept sorted by time.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Flat tangents at both ends: a smooth start and stop.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // A straight line; both tangents are the line's slope.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // No keys: 0. One key: its value everywhere.
  float Evaluate(float time) const;
  // The same value, for a caller that samples one curve again and again at
  // nearby times: `segment` holds the segment found last time (start it at
  // 0) and is checked before any search. Inline: animators sample every
  // bone's curve every frame, and most samples fall in the last segment.
  float Evaluate(float time, int& segment) const {
    const size_t i = static_cast<size_t>(segment);
    if (i + 1 < _keys.size()) {
      const Keyframe* k = _keys.data();
      // Strictly after the first key (at it, the key's own value is the
      // answer), at or after the segment's start and before its end.
      if (time > k[0].time && k[i].time <= time && time < k[i + 1].time) return Hermite(k[i], k[i + 1], time);
    }
    return EvaluateSearched(time, segment);
  }

  // Whether every sample at a finite time is finite: keys and tangents are
  // finite (an infinite tangent only holds a value) and small enough that no
  // segment's cubic can overflow.
  bool SamplesAreFinite() const;

  const std::vector<Keyframe>& keys() const { return _keys; }
  int length() const { return static_cast<int>(_keys.size()); }
  // Inserts in time order; a key at an existing time replaces it. Returns its index.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  void RemoveKey(int index);
  void SetKeys(std::vector<Keyframe> keys);

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  bool operator==(const AnimationCurve& o) const {
    return _keys == o._keys && preWrapMode == o.preWrapMode && postWrapMode == o.postWrapMode;
  }

  // {"keys": [[time, value, inTangent, outTangent], ...], "preWrapMode": "Clamp",
  //  "postWrapMode": "Loop"}. A key may also be [time, value] (flat tangents)
  // or {"time", "value", "inTangent", "outTangent"}; a tangent may be "Infinity".
  // Faults are logged with `where` (file and JSON path) and the faulty key is
  // skipped; the result is then still a usable curve.
  static AnimationCurve FromJson(const nlohmann::json& j, std::string_view where);
  nlohmann::json ToJson() const;
  // As a reflected field: the same JSON form ("keys" as arrays of 2 or 4
  // numbers; a key of another length is logged and skipped).
  void Reflect(Reflector& r);

  static const char* WrapModeName(WrapMode mode);
  // False (and `out` untouched) for an unknown name.
  static bool ParseWrapMode(std::string_view name, WrapMode& out);

 private:
  float WrapTime(float time) const;
  float EvaluateSearched(float time, int& segment) const;
  // The segment's cubic (see above).
  static float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = s2 * (3 - 2 * s);
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
  }
  void Sort();

  std::vector<Keyframe> _keys;
};

}  // namespace Engine
