/*
 * Stores colour and alpha keys in two lists sorted by time and evaluates them at a position
 * clamped to 0..1. Evaluate takes rgb from one list and alpha from the other, each with its own
 * segment hint, and joins them. SetKeys does the sorting that the segment search depends on; the
 * constructor, FromJson and the JSON branch of Reflect go through it, while Capture and Apply hand
 * the lists over directly. JSON may give keys as combined or separate lists, but is written only
 * in the separate form.
 */
#include "Anim/Gradient.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "App/Debug.h"
#include "Core/JsonText.h"
#include "Core/Reflector.h"

namespace Engine {

namespace {
// The segment of sorted keys that holds t, strictly inside the first and
// last key's times: the last key at or before t and the one after it, the
// same one a search finds. `hint`, the segment of the previous call, is
// tried first (a particle's age only grows).
template <class Key>
size_t SegmentAt(const std::vector<Key>& keys, float t, int& hint) {
  const size_t i = static_cast<size_t>(hint);
  // The bounds test comes first, since a hint may stem from a longer key list. The range is half
  // open, so a time exactly on a key belongs to the segment that starts there, as in the search
  // below.
  if (i + 1 < keys.size() && keys[i].time <= t && t < keys[i + 1].time) return i;
  // Finds the first key after t. With times 0, 0.5, 0.5, 1 and t = 0.5 that is index 3, so the
  // segment is 2: the later of two equal keys applies from their time on.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  if (hi == keys.end()) --hi;  // t is not a number: no key comes after it
  hint = static_cast<int>(hi - keys.begin()) - 1;
  return static_cast<size_t>(hint);
}

// One channel of the keys at `t`; keys are sorted by time.
template <class Key>
float Sample(const std::vector<Key>& keys, float t, Gradient::Mode mode, float fallback, float (*value)(const Key&),
             int& hint) {
  if (keys.empty()) return fallback;
  // The two end tests also settle a list with a single key, since a number is either at or before
  // it or at or after it. The search therefore has a key on both sides of t.
  if (t <= keys.front().time) return value(keys.front());
  if (t >= keys.back().time) return value(keys.back());
  const size_t i = SegmentAt(keys, t, hint);
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  // The time comparison also keeps the division below from a zero or negative span.
  if (mode == Gradient::Mode::Fixed || b.time <= a.time) return value(a);
  // The share of the way from a to b: with keys at 0.2 and 0.6, t = 0.3 gives s = 0.25, and values
  // 1 and 0 blend to 0.75.
  float s = (t - a.time) / (b.time - a.time);
  return value(a) + (value(b) - value(a)) * s;
}

// The three colour channels at `t`, from one search of the keys: the same
// values, to the bit, as Sample channel by channel.
Color SampleColor(const std::vector<Gradient::ColorKey>& keys, float t, Gradient::Mode mode, int& hint) {
  // The alpha of 0 here and in `pick` is a placeholder that Evaluate overwrites from the alpha
  // keys.
  if (keys.empty()) return {1, 1, 1, 0};
  auto pick = [](const Color& c) { return Color{c.r, c.g, c.b, 0}; };
  if (t <= keys.front().time) return pick(keys.front().color);
  if (t >= keys.back().time) return pick(keys.back().color);
  const size_t i = SegmentAt(keys, t, hint);
  const Gradient::ColorKey& a = keys[i];
  const Gradient::ColorKey& b = keys[i + 1];
  if (mode == Gradient::Mode::Fixed || b.time <= a.time) return pick(a.color);
  float s = (t - a.time) / (b.time - a.time);
  // The same formula in the same order of operations as in Sample; change both together, or the
  // results stop matching.
  return {a.color.r + (b.color.r - a.color.r) * s, a.color.g + (b.color.g - a.color.g) * s,
          a.color.b + (b.color.b - a.color.b) * s, 0};
}

template <class Key>
void SortKeys(std::vector<Key>& keys) {
  // Stable, so keys with equal times stay in the order given. That order has a meaning: two keys
  // at 0.5 make a sudden change from the first one's colour to the second's.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

bool Numbers(const nlohmann::json& k, size_t count) {
  if (!k.is_array() || k.size() != count) return false;
  return std::all_of(k.begin(), k.end(), [](const nlohmann::json& v) { return v.is_number(); });
}
}  // namespace

// Goes through SetKeys so that keys may be given in any order.
Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

// Alpha gets keys of its own because Evaluate ignores the alpha held in a colour key.
Gradient Gradient::Between(Color from, Color to) { return Gradient({{0, from}, {1, to}}, {{0, from.a}, {1, to.a}}); }

void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
  _colorKeys = std::move(colorKeys);
  _alphaKeys = std::move(alphaKeys);
  SortKeys(_colorKeys);
  SortKeys(_alphaKeys);
}

Color Gradient::Evaluate(float time) const {
  // Fresh hints on each call, so this overload keeps no state between calls and searches again
  // when t is past the first segment.
  int colorSegment = 0, alphaSegment = 0;
  return Evaluate(time, colorSegment, alphaSegment);
}

Color Gradient::Evaluate(float time, int& colorSegment, int& alphaSegment) const {
  float t = std::clamp(time, 0.0f, 1.0f);
  Color c = SampleColor(_colorKeys, t, mode, colorSegment);
  // The key type is spelled out because it cannot be deduced from a lambda; once it is given, the
  // lambda converts to the function pointer. The fallback 1 makes a gradient without alpha keys
  // opaque.
  c.a = Sample<AlphaKey>(
      _alphaKeys, t, mode, 1, [](const AlphaKey& k) { return k.alpha; }, alphaSegment);
  return c;
}

Gradient Gradient::FromJson(const nlohmann::json& j, std::string_view where) {
  Gradient g;
  if (!j.is_object()) {
    Debug::LogError(
        fmt::format("{}: a gradient must be an object with \"colorKeys\"/\"alphaKeys\" or \"keys\"", where));
    return g;
  }
  std::vector<ColorKey> colors;
  std::vector<AlphaKey> alphas;
  // Runs `take` on each well-formed key of one field. A missing field is not an error; a malformed
  // key is logged and the rest are still read.
  auto each = [&](const char* field, size_t count, auto&& take) {
    auto it = j.find(field);
    if (it == j.end()) return;
    if (!it->is_array()) {
      Debug::LogError(fmt::format("{}.{}: must be an array of keys", where, field));
      return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const auto& k = (*it)[i];
      if (!Numbers(k, count)) {
        Debug::LogError(fmt::format("{}.{}[{}]: expected {} numbers", where, field, i, count));
        continue;
      }
      take(k);
    }
  };
  // Each entry feeds both lists. The three fields add up rather than replace one another, and
  // SetKeys merges them by time afterwards.
  each("keys", 5, [&](const nlohmann::json& k) {
    float t = k[0].get<float>();
    colors.push_back({t, Color(k[1].get<float>(), k[2].get<float>(), k[3].get<float>())});
    alphas.push_back({t, k[4].get<float>()});
  });
  each("colorKeys", 4, [&](const nlohmann::json& k) {
    colors.push_back({k[0].get<float>(), Color(k[1].get<float>(), k[2].get<float>(), k[3].get<float>())});
  });
  each("alphaKeys", 2, [&](const nlohmann::json& k) { alphas.push_back({k[0].get<float>(), k[1].get<float>()}); });
  g.SetKeys(std::move(colors), std::move(alphas));
  if (auto it = j.find("mode"); it != j.end()) {
    // Comparing a JSON value that is not a string with "Blend" is simply false, so a number ends
    // up in the error branch and the mode stays Blend.
    if (*it == "Blend") {
      g.mode = Mode::Blend;
    } else if (*it == "Fixed") {
      g.mode = Mode::Fixed;
    } else {
      Debug::LogError(fmt::format("{}.mode: unknown gradient mode {} (Blend or Fixed)", where, JsonText::Dump(*it)));
    }
  }
  return g;
}

nlohmann::json Gradient::ToJson() const {
  nlohmann::json colors = nlohmann::json::array(), alphas = nlohmann::json::array();
  for (const auto& k : _colorKeys) colors.push_back({k.time, k.color.r, k.color.g, k.color.b});
  for (const auto& k : _alphaKeys) alphas.push_back({k.time, k.alpha});
  // Braces whose elements are all pairs starting with a string become a JSON object; the key lists
  // above start with numbers and become arrays.
  return {{"colorKeys", colors}, {"alphaKeys", alphas}, {"mode", mode == Mode::Blend ? "Blend" : "Fixed"}};
}

// A key as named fields. The JSON form of a gradient uses plain number lists built in
// Gradient::Reflect, so it does not depend on these names.
void Gradient::ColorKey::Reflect(Reflector& r) {
  r.Field("time", time);
  r.Field("color", color);
}

void Gradient::AlphaKey::Reflect(Reflector& r) {
  r.Field("time", time);
  r.Field("alpha", alpha);
}

// Inside this function Mode means the Reflector's mode, while the member `mode` is still the
// gradient's own.
void Gradient::Reflect(Reflector& r) {
  using Mode = Reflector::Mode;
  if (r.mode() == Mode::Capture || r.mode() == Mode::Apply) {
    // Keys pass as they are, without SetKeys, so Apply counts on receiving them already sorted.
    r.Field("colorKeys", _colorKeys);
    r.Field("alphaKeys", _alphaKeys);
  } else if (r.IsReading()) {
    // Optional, to tell a field that is absent from one that is empty: no "colorKeys" keeps the
    // present colours, an empty list removes them.
    std::optional<std::vector<std::vector<float>>> rgba, rgb, alpha;
    r.Field("keys", rgba);
    r.Field("colorKeys", rgb);
    r.Field("alphaKeys", alpha);
    if (rgba || rgb || alpha) {
      // Only the kinds of key the JSON names are replaced.
      std::vector<ColorKey> colors = rgba || rgb ? std::vector<ColorKey>() : _colorKeys;
      // "keys" carries alpha too, so it replaces both lists, while "colorKeys" alone leaves the
      // alpha keys as they were.
      std::vector<AlphaKey> alphas = rgba || alpha ? std::vector<AlphaKey>() : _alphaKeys;
      auto take = [](const char* field, const auto& keys, size_t count, auto&& add) {
        for (size_t i = 0; i < keys.size(); ++i) {
          if (keys[i].size() == count)
            add(keys[i]);
          else
            Debug::LogError(
                fmt::format("Gradient {}[{}] has {} numbers; expected {}", field, i, keys[i].size(), count));
        }
      };
      if (rgba)
        take("keys", *rgba, 5, [&](const std::vector<float>& k) {
          colors.push_back({k[0], Color(k[1], k[2], k[3])});
          alphas.push_back({k[0], k[4]});
        });
      if (rgb)
        take("colorKeys", *rgb, 4, [&](const std::vector<float>& k) {
          colors.push_back({k[0], Color(k[1], k[2], k[3])});
        });
      if (alpha) take("alphaKeys", *alpha, 2, [&](const std::vector<float>& k) { alphas.push_back({k[0], k[1]}); });
      // Sorts again, since new keys come in the order of the JSON and may mix "keys" with a
      // separate list.
      SetKeys(std::move(colors), std::move(alphas));
    }
  } else {
    std::vector<std::vector<float>> rgb, alpha;
    for (const auto& k : _colorKeys) rgb.push_back({k.time, k.color.r, k.color.g, k.color.b});
    for (const auto& k : _alphaKeys) alpha.push_back({k.time, k.alpha});
    r.Field("colorKeys", rgb);
    r.Field("alphaKeys", alpha);
  }
  r.Field("mode", mode);
}

}  // namespace Engine
