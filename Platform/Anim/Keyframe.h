#pragma once

namespace Engine {

class Reflector;

// One key of an AnimationCurve. Tangents are slopes (value per second); an
// infinite tangent makes the segment on that side a step that holds the
// earlier key's value.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_, float inTangent_ = 0, float outTangent_ = 0)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
  constexpr bool operator==(const Keyframe&) const = default;

  // As a record, for cloning; JSON reads and writes keys as arrays (see AnimationCurve).
  void Reflect(Reflector& r);
};

}  // namespace Engine
