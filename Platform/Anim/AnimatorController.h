#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Anim/AnimationClip.h"
#include "Core/Object.h"

namespace Engine {

struct AnimatorTrackCache;  // Anim/Animator.cpp

// The state machine an Animator runs, as data: parameters, states with their
// clips, transitions, a default state. Shared by every Animator using it.
//
//   { "parameters": [ { "name": "Attack", "type": "Trigger" },
//                     { "name": "AttackType", "type": "Int", "default": 0 } ],
//     "clips": { "Idle": { ...AnimationClip... }, "Strike": { ... } },
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "Idle" },
//                 { "name": "Strike", "clip": "Strike", "speed": 1,
//                   "transitions": [ { "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] } ],
//     "anyStateTransitions": [ { "to": "Strike", "duration": 0,
//         "conditions": [ { "parameter": "Attack", "mode": "If" },
//                         { "parameter": "AttackType", "mode": "Equals", "threshold": 1 } ] } ] }
//
// Condition modes: If / IfNot (triggers and bools), Equals, NotEqual,
// Greater, Less (ints and floats). Transitions switch at once; "duration" is
// read and ignored (no blending). Faults are logged with the file and JSON
// path, and the faulty part is left out.
class AnimatorController : public Object {
 public:
  enum class ParameterType { Float, Int, Bool, Trigger };
  enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

  struct Parameter {
    std::string name;
    int hash = 0;
    ParameterType type = ParameterType::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
  };
  struct Condition {
    int parameter = -1;  // index into parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
  };
  struct Transition {
    int to = -1;  // index into states
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // fraction of the source state's clip
    float duration = 0;
    bool canTransitionToSelf = true;  // any-state transitions only
    // The exit time in microseconds of the state last tested, and the clip
    // length it was worked out for: tested every frame, it changes only
    // with the length (an any-state transition's source varies).
    struct ExitCache {
      bool valid = false;
      float exitTime = 0;
      float length = 0;
      int64_t us = 0;
    };
    mutable ExitCache exitCache;
  };
  struct State {
    std::string name;
    int hash = 0;
    int clip = -1;  // index into clips, -1 for an empty state
    float speed = 1;
    std::vector<Transition> transitions;
  };

  std::vector<Parameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<State> states;
  std::vector<Transition> anyStateTransitions;
  int defaultState = -1;
  // What the animators running this controller found its float tracks to
  // bind to, worked out once for all of them; each entry is checked against
  // its track before use.
  mutable std::shared_ptr<AnimatorTrackCache> trackCache;

  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  int FindParameter(int hash) const;

  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, std::string name,
                                                      std::string_view where);
  // Reads and parses a JSON file; nullptr with one error line when it cannot.
  // Named after the file unless `name` is given; messages name `where` (the
  // path by default).
  // Parses `text`; nullptr with one error line naming `where` when it does
  // not parse.
  static std::shared_ptr<AnimatorController> FromText(std::string_view text, std::string name, std::string_view where);
  static std::shared_ptr<AnimatorController> LoadFile(const std::string& path, std::string name = {},
                                                      std::string where = {});

 private:
  static void Read(AnimatorController& c, const nlohmann::json& j, std::string_view where);
};

}  // namespace Engine
