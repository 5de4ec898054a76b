#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Anim/AnimationCurve.h"

namespace Engine {

// Keyframes on properties of an object and its children, as data. A track
// names its target by a child path from the animated object ("" for the
// object itself, "Body/Arm" below it), the component type and the property
// (see AnimationBindings).
//
//   { "length": 0.5, "loop": false,
//     "curves": [ { "path": "Body", "type": "Transform", "property": "localEulerAngles.z",
//                   "keys": [[0, 0], [0.25, 30], [0.5, 0]] } ],
//     "references": [ { "path": "", "type": "SpriteRenderer", "property": "sprite",
//                       "keys": [[0, "Sprites/Idle"], [0.25, "Sprites/Strike"]] } ] }
//
// "type" may be left out for localPosition/localEulerAngles/localScale
// (Transform) and active (GameObject). Without "length" the clip lasts until
// its last key.
class AnimationClip {
 public:
  struct FloatTrack {
    std::string path, type, property;
    AnimationCurve curve;
  };
  struct ReferenceKey {
    float time = 0;
    std::string asset;
  };
  struct ReferenceTrack {
    std::string path, type, property;
    std::vector<ReferenceKey> keys;  // sorted by time
    // Index of the key in force at `time` (the last one at or before it; the first before any).
    int KeyAt(float time) const;
  };

  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<FloatTrack> curves;
  std::vector<ReferenceTrack> references;

  // Time inside the clip for a time since the state began: wrapped when
  // looping, held at the end otherwise. Inline: every animator asks once a frame.
  float LocalTime(float time) const {
    if (length <= 0) return 0;
    if (loop) {
      // fmod of a time inside the first loop is that time, bit for bit.
      const float t = std::max(0.0f, time);
      return t < length ? t : Wrap(t, length);
    }
    return std::clamp(time, 0.0f, length);
  }

  // std::fmod(t, length) for t >= 0, to the bit, without the library's
  // general loop for the quotients a clip's time gives.
  static float Wrap(float t, float length);

  // Faults are logged with `where` and the faulty track or key is skipped.
  static AnimationClip FromJson(const nlohmann::json& j, std::string name, std::string_view where);
};

}  // namespace Engine
