/*
 * Carries the non-template half of the reflection visitor: the checks, lookups and messages that
 * the templates in the header call for each value type. On reading, a JSON value is tested,
 * converted into temporaries and stored only once it fits, while problems go through one error
 * function that counts them and names the file and JSON path. References are resolved by walking
 * the game object tree from the holder or the root, or by searching the scenes. On writing, live
 * objects turn back into reference or asset objects that the reading side accepts, or into plain
 * text for the state dump.
 */
#include "Core/Reflector.h"

#include <algorithm>
#include <cstdlib>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/JsonText.h"
#include "Core/Scene.h"
#include "Core/SceneManager.h"

namespace Engine {

// ---------------------------------------------------------------- reading

namespace {

// `path` from `from`: names are live children, "." stays, ".." is the parent.
GameObject* Walk(GameObject* from, std::string_view path) {
  // Without backtracking, each name takes the first living child that matches, even if a later one
  // of the same name holds the rest of the path. A null `from` gives null, and an empty path gives
  // `from` itself.
  GameObject* at = from;
  while (at && !path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty parts are skipped, so "a//b" and "a/" walk like "a/b" and "a".
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Above a root the parent is null, which ends the loop, and the path counts as not found.
      at = at->parent();
      continue;
    }
    GameObject* next = nullptr;
    for (const auto& child : at->Children())
      if (child->IsAlive() && child->name == part) {
        next = child.get();
        break;
      }
    at = next;
  }
  return at;
}

std::string Excerpt(const Json& j) {
  std::string s = JsonText::Dump(j);
  // 37 bytes and three dots keep a cut excerpt at exactly 40.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

}  // namespace

// Returns a pointer into `obj`, good only while that JSON lives and is not changed. A value that
// is no object gives nullptr just as a missing member does, so callers such as ResolveRef report
// both with one message.
const Json* Reflector::FindMember(const Json& obj, std::string_view name) {
  if (!obj.is_object()) return nullptr;
  // Names of one length mostly differ in their first letter: that is
  // compared here before the library's comparison is called.
  for (const auto& [key, value] : obj.get_ref<const Json::object_t&>())
    if (key.size() == name.size() && (name.empty() || key[0] == name[0]) && std::string_view(key) == name)
      return &value;
  return nullptr;
}

// Raises `_errors`, which ReadValue and ValueReader::Read compare before and after a nested read
// to learn whether it failed. A problem that is logged some other way would pass for success
// there. The path joins `_prefix` with the open PathScopes: prefix "/a/0" with key "offsets" and
// index 2 gives "/a/0/offsets/2".
void Reflector::Error(std::string_view message) {
  ++_errors;
  std::string pointer(_prefix);
  for (const auto& s : _path) {
    pointer += '/';
    if (s.index >= 0)
      pointer += std::to_string(s.index);
    else
      pointer += s.key;
  }
  const std::string_view where = pointer.empty() ? std::string_view("/") : std::string_view(pointer);
  Debug::LogError(fmt::format("{}: {}: {}", _file, where, message));
}

// Null has its own message because the type name and the excerpt would both say "null".
void Reflector::WrongType(const Json& j, std::string_view expected) {
  if (j.is_null())
    Error(fmt::format("expected {}, got null", expected));
  else
    Error(fmt::format("expected {}, got {} {}", expected, j.type_name(), Excerpt(j)));
}

// Must run after the object's Reflect call and before `_consumed` and `_found` are restored, since
// both describe just the object being read.
void Reflector::ReportUnknown(const Json& j, std::initializer_list<std::string_view> reserved) {
  if (!j.is_object()) return;
  // Every member accounted for: the usual case needs no search.
  size_t expected = j.size();
  // Only reserved names that are present lower the count: of 5 members with one reserved, 4 must
  // have been read by fields.
  for (std::string_view r : reserved)
    if (FindMember(j, r)) --expected;
  if (_found >= expected) return;
  for (const auto& [key, value] : j.get_ref<const Json::object_t&>()) {
    if (std::find(_consumed.begin(), _consumed.end(), key) != _consumed.end()) continue;
    if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
    // The scope puts the unknown key itself at the end of the reported path.
    PathScope scope(*this, std::string_view(key));
    Error(_typeName.empty() ? fmt::format("unknown field '{}'", key)
                            : fmt::format("unknown field '{}' of {}", key, _typeName));
  }
}

bool Reflector::ReadNumber(const Json& j, double& out) {
  if (!j.is_number()) {
    WrongType(j, "a number");
    return false;
  }
  out = j.get<double>();
  return true;
}

// `out` must hold `maxCount` floats, from 2 to 4, already set to the current value, because parts
// the JSON leaves out may be kept. Nothing is written to it when the result is false.
bool Reflector::ReadFloats(const Json& j, float* out, int minCount, int maxCount) {
  if (j.is_array()) {
    int n = static_cast<int>(j.size());
    if (n < minCount || n > maxCount) {
      WrongType(j, minCount == maxCount ? fmt::format("an array of {} numbers", minCount)
                                        : fmt::format("an array of {} to {} numbers", minCount, maxCount));
      return false;
    }
    float tmp[4] = {out[0], out[1], maxCount > 2 ? out[2] : 0.0f, maxCount > 3 ? out[3] : 0.0f};
    // Two numbers for a three-part value set z to 0 instead of keeping the old one: [1, 2] read
    // over (7, 8, 9) gives (1, 2, 0).
    if (maxCount == 3 && n == 2) tmp[2] = 0;
    for (int i = 0; i < n; ++i) {
      if (!j[i].is_number()) {
        PathScope scope(*this, static_cast<int64_t>(i));
        WrongType(j[i], "a number");
        return false;
      }
      tmp[i] = j[i].get<float>();
    }
    for (int i = 0; i < maxCount; ++i) out[i] = tmp[i];
    return true;
  }
  if (j.is_object()) {
    static constexpr const char* AXES[] = {"x", "y", "z", "w"};
    // In object form an axis that is not named keeps its current value: {"y": 5} read over (1, 2,
    // 3) gives (1, 5, 3).
    float tmp[4] = {out[0], out[1], maxCount > 2 ? out[2] : 0.0f, 0.0f};
    for (const auto& [key, value] : j.get_ref<const Json::object_t&>()) {
      int axis = -1;
      for (int i = 0; i < maxCount; ++i)
        if (key == AXES[i]) axis = i;
      PathScope scope(*this, std::string_view(key));
      if (axis < 0) {
        Error(fmt::format("unknown field '{}'", key));
        // An unknown key is logged and counted, but the other axes are still stored; a value that
        // is not a number stops the read before anything is stored.
        continue;
      }
      if (!value.is_number()) {
        WrongType(value, "a number");
        return false;
      }
      tmp[axis] = value.get<float>();
    }
    for (int i = 0; i < maxCount; ++i) out[i] = tmp[i];
    return true;
  }
  WrongType(j, "an array of numbers");
  return false;
}

bool Reflector::ReadColor(const Json& j, Color& out) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // A digit's value, or -1: the hexadecimal digits of the C locale, read
    // here without a string and a library call per byte (a hit text alone
    // reads six colours on every clone).
    auto digit = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // The length is tested first, so s[0] exists and the pairs read below lie inside the string.
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
               std::all_of(s.begin() + 1, s.end(), [&](char c) { return digit(c) >= 0; });
    if (!hex) {
      WrongType(j, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
      return false;
    }
    auto byte = [&](size_t at) { return static_cast<float>(digit(s[at]) * 16 + digit(s[at + 1])) / 255.0f; };
    // Each pair of digits becomes a channel from 0 to 1: "#FF8000" gives 255/255 = 1, 128/255 =
    // about 0.502 and 0, with alpha 1 because no fourth pair is given.
    out = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
    return true;
  }
  if (j.is_array()) {
    if (j.size() < 3 || j.size() > 4) {
      WrongType(j, "an array of 3 or 4 numbers");
      return false;
    }
    // An array replaces the whole colour, so three numbers mean alpha 1, whereas the object form
    // below starts from the current channels.
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) {
        PathScope scope(*this, static_cast<int64_t>(i));
        WrongType(j[i], "a number");
        return false;
      }
      f[i] = j[i].get<float>();
    }
    out = Color(f[0], f[1], f[2], f[3]);
    return true;
  }
  if (j.is_object()) {
    float f[4] = {out.r, out.g, out.b, out.a};
    static constexpr const char* CHANNELS[] = {"r", "g", "b", "a"};
    for (const auto& [key, value] : j.get_ref<const Json::object_t&>()) {
      int ch = -1;
      for (int i = 0; i < 4; ++i)
        if (key == CHANNELS[i]) ch = i;
      PathScope scope(*this, std::string_view(key));
      if (ch < 0) {
        Error(fmt::format("unknown field '{}'", key));
        continue;
      }
      if (!value.is_number()) {
        WrongType(value, "a number");
        return false;
      }
      f[ch] = value.get<float>();
    }
    out = Color(f[0], f[1], f[2], f[3]);
    return true;
  }
  WrongType(j, "a colour");
  return false;
}

// `componentName` is filled only when the JSON names a component, so the caller passes it in empty
// and takes empty to mean any component of the field's type. Checking that the component exists is
// left to the caller.
GameObject* Reflector::ResolveRef(const Json& j, std::string& componentName) {
  const Json* ref = FindMember(j, "ref");
  if (!ref || !ref->is_string()) {
    WrongType(j, "a reference { \"ref\": \"path\" }");
    return nullptr;
  }
  if (const Json* comp = FindMember(j, "component")) {
    if (!comp->is_string()) {
      PathScope scope(*this, "component");
      WrongType(*comp, "a component type name");
      return nullptr;
    }
    componentName = comp->get_ref<const std::string&>();
  }
  for (const auto& [key, value] : j.get_ref<const Json::object_t&>())
    if (key != "ref" && key != "component") {
      PathScope scope(*this, std::string_view(key));
      Error(fmt::format("unknown field '{}' of a reference", key));
    }

  std::string_view path = ref->get_ref<const std::string&>();
  // A view into the JSON's own string, not a copy: it serves the messages written while this same
  // reference is being resolved, here and in FindComponentNamed and ReadValue.
  _lastRef = path;
  GameObject* holder = _holder ? _holder : _root;
  GameObject* found = nullptr;
  if (!path.empty() && path.front() == '/') {
    // From the scene's roots: objects outside this tree.
    std::string rest(path.substr(1));
    if (EngineLoop* engine = EngineLoop::Current()) {
      // The active scene wins when both scenes have an object at the path.
      found = engine->scenes().activeScene()->Find(rest);
      if (!found) found = engine->scenes().persistentScene()->Find(rest);
    }
  } else if (path.empty()) {
    // The empty path names the root itself, which is what PathBelow writes for it.
    found = _root ? _root : holder;
  } else if (path == "." || path == ".." || path.starts_with("./") || path.starts_with("../")) {
    // Dotted paths start at the holder and are tried there only: "../Shadow" is a sibling of the
    // holder, with no search further up.
    found = Walk(holder, path);
  } else {
    // Nearest first: below the holder, then below each of its parents, up
    // to the root of the file the reference is written in.
    for (GameObject* from = holder; from && !found; from = from == _root ? nullptr : from->parent())
      found = Walk(from, path);
  }
  if (!found) {
    Error(fmt::format("reference '{}' not found", ref->get_ref<const std::string&>()));
    return nullptr;
  }
  return found;
}

// Call it after ResolveRef, whose `_lastRef` the message quotes. It logs the failure itself, so a
// caller that gets nullptr just returns.
Component* Reflector::FindComponentNamed(GameObject* go, std::string_view typeName) {
  for (const auto& c : go->Components())
    if (c->IsAlive() && c->TypeName() == typeName) return c.get();
  Error(fmt::format("reference '{}' has no component {}", _lastRef, typeName));
  return nullptr;
}

const std::string* Reflector::AssetPathOf(const Json& j) {
  const Json* asset = FindMember(j, "asset");
  if (!asset || !asset->is_string()) {
    WrongType(j, "an asset reference { \"asset\": \"path\" }");
    return nullptr;
  }
  return &asset->get_ref<const std::string&>();
}

void Reflector::AssetNotFound(std::string_view assetPath, std::string_view typeName) {
  Error(fmt::format("asset '{}' not found ({})", assetPath, typeName));
}

void Reflector::EnumNameUnknown(std::string_view given, const std::vector<std::string_view>& known) {
  Error(fmt::format("unknown name '{}' (one of {})", given, fmt::join(known, ", ")));
}

// ---------------------------------------------------------------- writing

namespace {

// Names from just below `root` down to `go`, collected upwards and joined in reverse: Shadow under
// Body under the root gives "Body/Shadow". WriteRef checks IsInside first; otherwise the chain
// would run to the top of the tree.
std::string PathBelow(const GameObject* go, const GameObject* root) {
  std::vector<const GameObject*> chain;
  for (const GameObject* g = go; g && g != root; g = g->parent()) chain.push_back(g);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name;
  }
  return out;
}

// The root counts as inside itself, so a reference to it is written as an empty path.
bool IsInside(const GameObject* go, const GameObject* root) {
  for (const GameObject* g = go; g; g = g->parent())
    if (g == root) return true;
  return false;
}

}  // namespace

Json Reflector::WriteRef(const Object* target, bool asComponent) {
  if (!target) return Json(nullptr);
  const GameObject* go = dynamic_cast<const GameObject*>(target);
  const Component* comp = dynamic_cast<const Component*>(target);
  // A component is located by the path of its game object; its type is added only when
  // `asComponent` is set. WriteValue clears that for transforms, which reading takes straight from
  // the game object.
  if (!go && comp) go = comp->gameObject();
  if (!go) return Json(nullptr);
  if (_dumpStyle) {
    std::string text = go->Path();
    if (asComponent && comp) text += " (" + comp->TypeName() + ")";
    return Json(text);
  }
  Json out = Json::object();
  // A target outside the tree gets a leading '/', which ResolveRef looks up from the scene roots.
  out["ref"] = _root && IsInside(go, _root) ? PathBelow(go, _root) : fmt::format("/{}", go->Path());
  if (asComponent && comp) out["component"] = comp->TypeName();
  return out;
}

Json Reflector::WriteAsset(const Object* asset) {
  if (!asset) return Json(nullptr);
  std::string path = Resources::PathOf(asset);
  // The dump still shows an asset that has no path, by its name in angle brackets; saving writes
  // null for it, as there is no path to load it from.
  if (_dumpStyle) return Json(path.empty() ? "<" + asset->name + ">" : path);
  if (path.empty()) return Json(nullptr);
  Json out = Json::object();
  out["asset"] = path;
  return out;
}

Json Reflector::WriteFloat(double v) {
  // The shortest text that reads back as the same float, so 0.1f is written
  // as 0.1 and not as its double expansion.
  float f = static_cast<float>(v);
  // NaN is the one value that differs from itself.
  if (f != f) return Json(nullptr);
  // The cast to float must come first, since fmt then picks the shortest digits for a float; the
  // double parsed from "0.1" prints as 0.1 again, while widening 0.1f directly gives about
  // 0.100000001.
  return Json(std::strtod(fmt::format("{}", f).c_str(), nullptr));
}

}  // namespace Engine
