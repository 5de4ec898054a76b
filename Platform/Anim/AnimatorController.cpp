/*
 * Turns controller JSON into the data an Animator runs, linking names to vector indexes as it
 * goes. LoadFile reads a file and passes it to FromText, which parses it and calls FromJson; that
 * creates the controller and lets Read fill it. Read takes parameters, clips and states before any
 * transition, because transitions and their conditions find states and parameters by name and
 * store only the index. Most faults are logged and drop just the faulty part, while a JSON value
 * of the wrong type ends the read and keeps what was already stored.
 */
#include "Anim/AnimatorController.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "Anim/Animator.h"
#include "App/Debug.h"
#include "Core/JsonText.h"
#include "Resources/Resources.h"

namespace Engine {

namespace {
bool ParseType(std::string_view s, AnimatorController::ParameterType& out) {
  using T = AnimatorController::ParameterType;
  if (s == "Float") return out = T::Float, true;
  if (s == "Int") return out = T::Int, true;
  if (s == "Bool") return out = T::Bool, true;
  if (s == "Trigger") return out = T::Trigger, true;
  return false;
}

bool ParseMode(std::string_view s, AnimatorController::ConditionMode& out) {
  using M = AnimatorController::ConditionMode;
  if (s == "If") return out = M::If, true;
  if (s == "IfNot") return out = M::IfNot, true;
  if (s == "Equals") return out = M::Equals, true;
  if (s == "NotEqual") return out = M::NotEqual, true;
  if (s == "Greater") return out = M::Greater, true;
  if (s == "Less") return out = M::Less, true;
  return false;
}

// Flags (Bool, Trigger) take If and IfNot, numbers take the four comparisons. Comparing the two
// yes/no answers covers both directions: Bool with Greater is true == false and is refused, Int
// with Equals is false == false and fits.
bool ModeFits(AnimatorController::ParameterType type, AnimatorController::ConditionMode mode) {
  using T = AnimatorController::ParameterType;
  using M = AnimatorController::ConditionMode;
  bool flag = type == T::Trigger || type == T::Bool;
  return flag == (mode == M::If || mode == M::IfNot);
}

// The list under `key` of an object, or an empty one: what
// value(key, json::array()) gives, without copying the list (a controller's
// states hold most of its file).
const nlohmann::json& ControllerList(const nlohmann::json& object, const char* key) {
  // Static because the function returns a reference, which must outlive the call. A list that is
  // found is a reference into `object` and lasts only as long as that does.
  static const nlohmann::json NONE = nlohmann::json::array();
  auto it = object.find(key);
  // The value is not checked to be an array. A null has size 0 and reads as an empty list; a
  // number or string has size 1, and indexing it throws the json exception that FromJson catches.
  return it != object.end() ? *it : NONE;
}

// Reads one transition; false (logged) when it must be left out.
bool ReadTransition(const AnimatorController& c, const nlohmann::json& j, std::string_view where,
                    AnimatorController::Transition& out) {
  // The order matters: indexing a const object with a key it lacks is undefined, so contains must
  // come before j["to"].
  if (!j.is_object() || !j.contains("to") || !j["to"].is_string()) {
    Debug::LogError(fmt::format("{}: a transition needs \"to\", the name of a state", where));
    return false;
  }
  const auto& to = j["to"].get_ref<const std::string&>();
  out.to = c.FindState(to);
  if (out.to < 0) {
    Debug::LogError(fmt::format("{}.to: no state named {}", where, to));
    return false;
  }
  // value() gives the default only when the key is absent. A key of the wrong type, such as
  // "exitTime": "late", throws and ends the whole read, not just this transition.
  out.hasExitTime = j.value("hasExitTime", false);
  out.exitTime = j.value("exitTime", 1.0f);
  out.duration = j.value("duration", 0.0f);
  out.canTransitionToSelf = j.value("canTransitionToSelf", true);
  const nlohmann::json& conditions = ControllerList(j, "conditions");
  for (size_t i = 0; i < conditions.size(); ++i) {
    const auto& cj = conditions[i];
    std::string here = fmt::format("{}.conditions[{}]", where, i);
    // An entry that is not an object gives an empty name. Read stores no parameter with an empty
    // name, so the lookup fails and the cj.value calls below run only on objects.
    std::string param = cj.is_object() ? cj.value("parameter", std::string()) : std::string();
    int p = c.FindParameter(param);
    if (p < 0) {
      Debug::LogError(fmt::format("{}.parameter: no parameter named {}", here, param));
      // One faulty condition drops the whole transition, since without it the transition would
      // follow a different rule from the one written.
      return false;
    }
    AnimatorController::Condition cond;
    cond.parameter = p;
    auto type = c.parameters[p].type;
    // The default mode depends on the parameter's type, so a condition may give only its
    // parameter: for a Trigger that means If, for an Int it means Equals with the default
    // threshold 0.
    std::string mode = cj.value("mode", std::string(type == AnimatorController::ParameterType::Trigger ||
                                                            type == AnimatorController::ParameterType::Bool
                                                        ? "If"
                                                        : "Equals"));
    if (!ParseMode(mode, cond.mode) || !ModeFits(type, cond.mode)) {
      Debug::LogError(fmt::format("{}.mode: {} does not apply to parameter {}", here, mode, param));
      return false;
    }
    cond.threshold = cj.value("threshold", 0.0f);
    out.conditions.push_back(cond);
  }
  return true;
}
}  // namespace

// A linear search in which the first match wins, so a later state with the same name cannot be
// reached by name. Returns -1 when there is none.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Hashes are compared without their names, so if two parameters share a hash, the earlier one is
// found.
int AnimatorController::FindParameter(int hash) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].hash == hash) return static_cast<int>(i);
  return -1;
}

// Returns a controller even when the JSON is faulty, possibly one without states; callers see the
// faults only in the log.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, std::string name_,
                                                                 std::string_view where) {
  auto c = std::make_shared<AnimatorController>();
  c->name = std::move(name_);
  try {
    Read(*c, j, where);
  } catch (const nlohmann::json::exception& e) {
    // A value of the wrong kind ("loop": "yes"); what was read so far stays.
    Debug::LogError(fmt::format("{}: {}", where, e.what()));
  }
  // An exception can end Read before it gets to "defaultState". States read by then still need a
  // valid start, so the first one is used; with no states the index stays -1.
  if (c->defaultState < 0 && !c->states.empty()) c->defaultState = 0;
  return c;
}

void AnimatorController::Read(AnimatorController& target, const nlohmann::json& j, std::string_view where) {
  AnimatorController* c = &target;
  if (!j.is_object()) {
    Debug::LogError(fmt::format("{}: an animator controller must be an object", where));
    return;
  }
  const nlohmann::json& params = ControllerList(j, "parameters");
  for (size_t i = 0; i < params.size(); ++i) {
    const auto& pj = params[i];
    std::string here = fmt::format("{}.parameters[{}]", where, i);
    Parameter p;
    // A missing "type" or "name" gives an empty string and drops only this parameter.
    std::string type = pj.is_object() ? pj.value("type", std::string()) : std::string();
    p.name = pj.is_object() ? pj.value("name", std::string()) : std::string();
    if (p.name.empty() || !ParseType(type, p.type)) {
      Debug::LogError(
          fmt::format("{}: a parameter needs a \"name\" and a \"type\" (Float, Int, Bool or Trigger)", here));
      // Skipping makes indexes in `parameters` differ from those in the JSON list. Conditions are
      // not affected, as they look parameters up by name.
      continue;
    }
    p.hash = Animator::StringToHash(p.name);
    if (auto d = pj.find("default"); d != pj.end()) {
      // A number fills both numeric defaults whatever the declared type, the int one cut toward
      // zero: 1.9 gives 1.9f and 1. It leaves defaultBool alone, which only a JSON true or false
      // sets.
      if (d->is_number()) p.defaultFloat = d->get<float>(), p.defaultInt = static_cast<int>(d->get<double>());
      if (d->is_boolean()) p.defaultBool = d->get<bool>();
    }
    c->parameters.push_back(std::move(p));
  }

  // Runs parallel to c->clips: clipNames[k] is the name of clips[k]. Every push to one needs a
  // push to the other, or states would get the wrong clip.
  std::vector<std::string> clipNames;
  if (auto it = j.find("clips"); it != j.end() && it->is_object()) {
    // nlohmann::json keeps object keys sorted, so these clips are numbered in name order, not in
    // the order of the file.
    for (const auto& [clipName, cj] : it->items()) {
      c->clips.push_back(AnimationClip::FromJson(cj, clipName, fmt::format("{}.clips.{}", where, clipName)));
      clipNames.push_back(clipName);
    }
  }

  const nlohmann::json& states = ControllerList(j, "states");
  for (size_t i = 0; i < states.size(); ++i) {
    const auto& sj = states[i];
    State s;
    s.name = sj.is_object() ? sj.value("name", std::string()) : std::string();
    if (s.name.empty()) {
      Debug::LogError(fmt::format("{}.states[{}]: a state needs a \"name\"", where, i));
      s.name = fmt::format("State{}", i);
    }
    s.hash = Animator::StringToHash(s.name);
    s.speed = sj.is_object() ? sj.value("speed", 1.0f) : 1.0f;
    if (sj.is_object() && sj.contains("clip")) {
      const auto& clip = sj["clip"];
      if (clip.is_object()) {
        // A clip written inside a state takes the state's name and joins the list, so later states
        // can use it by that name.
        c->clips.push_back(AnimationClip::FromJson(clip, s.name, fmt::format("{}.states[{}].clip", where, i)));
        clipNames.push_back(s.name);
        s.clip = static_cast<int>(c->clips.size()) - 1;
      } else {
        std::string clipName = clip.is_string() ? clip.get<std::string>() : JsonText::Dump(clip);
        // The search runs to the end, so the last clip of that name wins: with "Idle" at index 0
        // and an inline clip of a state "Idle" at index 3, a later state naming "Idle" gets 3.
        for (size_t k = 0; k < clipNames.size(); ++k)
          if (clipNames[k] == clipName) s.clip = static_cast<int>(k);
        if (s.clip < 0)
          Debug::LogError(
              fmt::format("{}.states[{}].clip: no clip named {}; the state animates nothing", where, i, clipName));
      }
    }
    c->states.push_back(std::move(s));
  }
  // Transitions name states, so they are read once every state exists.
  for (size_t i = 0; i < states.size(); ++i) {
    if (!states[i].is_object()) continue;
    const nlohmann::json& transitions = ControllerList(states[i], "transitions");
    for (size_t t = 0; t < transitions.size(); ++t) {
      Transition tr;
      if (ReadTransition(*c, transitions[t], fmt::format("{}.states[{}].transitions[{}]", where, i, t), tr))
        c->states[i].transitions.push_back(std::move(tr));
    }
  }
  const nlohmann::json& any = ControllerList(j, "anyStateTransitions");
  for (size_t t = 0; t < any.size(); ++t) {
    Transition tr;
    if (ReadTransition(*c, any[t], fmt::format("{}.anyStateTransitions[{}]", where, t), tr))
      c->anyStateTransitions.push_back(std::move(tr));
  }

  if (c->states.empty()) {
    Debug::LogError(fmt::format("{}: the controller has no states", where));
  } else if (auto d = j.find("defaultState"); d != j.end()) {
    // -1 stands for both an unknown name and a value that is not a string, so one branch logs them
    // and falls back to state 0.
    c->defaultState = d->is_string() ? c->FindState(d->get<std::string>()) : -1;
    if (c->defaultState < 0) {
      Debug::LogError(fmt::format("{}.defaultState: no state named {}; the first state is the default", where,
                                  d->is_string() ? d->get<std::string>() : JsonText::Dump(*d)));
      c->defaultState = 0;
    }
  } else {
    c->defaultState = 0;
  }
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path, std::string name,
                                                                 std::string where) {
  if (where.empty()) where = path;
  std::string text;
  if (!Resources::ReadFile(path, text)) {
    Debug::LogError(fmt::format("Animator controller {} could not be read", where));
    return nullptr;
  }
  if (name.empty()) {
    // The name ends at the first dot, not the last: "Hero.controller.json" becomes "Hero".
    name = std::filesystem::path(path).filename().string();
    if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  }
  return FromText(text, std::move(name), where);
}

std::shared_ptr<AnimatorController> AnimatorController::FromText(std::string_view text, std::string name,
                                                                 std::string_view where) {
  nlohmann::json j;
  // Only text that does not parse gives nullptr. Valid JSON of the wrong shape goes on to FromJson
  // and yields a controller with errors logged.
  if (!JsonText::Parse(text, where, j)) return nullptr;
  return FromJson(j, std::move(name), where);
}

}  // namespace Engine
