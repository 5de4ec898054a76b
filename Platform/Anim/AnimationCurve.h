#pragma once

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
  static float Segment(const Keyframe& k0, const Keyframe& k1, float time);
  void Sort();

  std::vector<Keyframe> _keys;
};

}  // namespace Engine
