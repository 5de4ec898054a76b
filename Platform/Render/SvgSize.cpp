#include "Render/SvgSize.h"

#include <charconv>
#include <cmath>

namespace Engine {

namespace {

constexpr size_t NONE = std::string_view::npos;
// Beyond this the rasteriser is asked (and most likely refuses).
constexpr float MAX_SIDE = 65536;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool StartsWith(std::string_view s, size_t at, std::string_view head) { return s.substr(at, head.size()) == head; }

// The offset of the first element's '<', past a byte-order mark, the XML
// declaration, processing instructions, comments and a doctype (with its
// internal subset in brackets); NONE when the text ends first.
size_t SkipProlog(std::string_view s) {
  size_t i = StartsWith(s, 0, "\xEF\xBB\xBF") ? 3 : 0;
  for (;;) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (StartsWith(s, i, "<!--")) {
      size_t end = s.find("-->", i + 4);
      if (end == NONE) return NONE;
      i = end + 3;
    } else if (StartsWith(s, i, "<?")) {
      size_t end = s.find("?>", i + 2);
      if (end == NONE) return NONE;
      i = end + 2;
    } else if (StartsWith(s, i, "<!")) {
      int depth = 0;
      size_t j = i + 2;
      for (; j < s.size(); ++j) {
        if (s[j] == '[') ++depth;
        if (s[j] == ']') --depth;
        if (s[j] == '>' && depth <= 0) break;
      }
      if (j >= s.size()) return NONE;
      i = j + 1;
    } else {
      return i < s.size() && s[i] == '<' ? i : NONE;
    }
  }
}

// A plain decimal number (sign, digits, fraction, exponent) at the start of
// `s`; its length in `used`, 0 when there is none.
std::optional<float> Number(std::string_view s, size_t& used) {
  used = 0;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  // An exponent only when digits follow: "1em" is one em, not 1 x 10^m.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      i = j;
    }
  }
  // from_chars takes no leading '+'.
  size_t from = s[0] == '+' ? 1 : 0;
  float value = 0;
  auto [end, error] = std::from_chars(s.data() + from, s.data() + i, value);
  if (error != std::errc() || end != s.data() + i || !std::isfinite(value)) return std::nullopt;
  used = i;
  return value;
}

// A width or height: a number alone or in px. Empty for anything else.
std::optional<float> Length(std::string_view v) {
  size_t used = 0;
  auto n = Number(v, used);
  if (!n) return std::nullopt;
  std::string_view unit = v.substr(used);
  if (!unit.empty() && unit != "px") return std::nullopt;
  return n;
}

// min-x, min-y, width, height, apart by spaces or a comma.
std::optional<Vector2> ViewBoxSize(std::string_view v) {
  float numbers[4];
  size_t i = 0;
  for (int k = 0; k < 4; ++k) {
    while (i < v.size() && IsSpace(v[i])) ++i;
    if (k > 0 && i < v.size() && v[i] == ',') {
      ++i;
      while (i < v.size() && IsSpace(v[i])) ++i;
    }
    size_t used = 0;
    auto n = Number(v.substr(i), used);
    if (!n) return std::nullopt;
    numbers[k] = *n;
    i += used;
    if (k < 3 && i < v.size() && !IsSpace(v[i]) && v[i] != ',' && v[i] != '-' && v[i] != '+') return std::nullopt;
  }
  while (i < v.size() && IsSpace(v[i])) ++i;
  if (i != v.size()) return std::nullopt;
  return Vector2{numbers[2], numbers[3]};
}

}  // namespace

std::optional<Vector2> SvgSize::Read(std::string_view s) {
  size_t i = SkipProlog(s);
  if (i == NONE) return std::nullopt;
  ++i;
  if (!StartsWith(s, i, "svg")) return std::nullopt;
  i += 3;
  if (i >= s.size() || !(IsSpace(s[i]) || s[i] == '>' || s[i] == '/')) return std::nullopt;

  std::optional<std::string_view> width, height, viewBox;
  for (;;) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i >= s.size()) return std::nullopt;  // the root never closes
    if (s[i] == '>' || s[i] == '/') break;
    size_t nameStart = i;
    while (i < s.size() && !IsSpace(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/') ++i;
    std::string_view name = s.substr(nameStart, i - nameStart);
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i >= s.size() || s[i] != '=') return std::nullopt;
    ++i;
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return std::nullopt;
    const char quote = s[i++];
    size_t end = s.find(quote, i);
    if (end == NONE) return std::nullopt;
    std::string_view value = s.substr(i, end - i);
    i = end + 1;
    std::optional<std::string_view>* slot = name == "width"     ? &width
                                            : name == "height"  ? &height
                                            : name == "viewBox" ? &viewBox
                                                                : nullptr;
    if (!slot) continue;
    // A repeated attribute is not well-formed XML; let the rasteriser judge.
    if (slot->has_value()) return std::nullopt;
    *slot = value;
  }

  // A length of 0 counts as not given, and the viewBox fills it in.
  float w = 0, h = 0;
  if (width) {
    auto v = Length(*width);
    if (!v || *v < 0) return std::nullopt;
    w = *v;
  }
  if (height) {
    auto v = Length(*height);
    if (!v || *v < 0) return std::nullopt;
    h = *v;
  }
  if (w == 0 || h == 0) {
    if (!viewBox) return std::nullopt;
    auto box = ViewBoxSize(*viewBox);
    if (!box || box->x <= 0 || box->y <= 0) return std::nullopt;
    if (w == 0) w = box->x;
    if (h == 0) h = box->y;
  }
  w = std::ceil(w);
  h = std::ceil(h);
  if (w > MAX_SIDE || h > MAX_SIDE) return std::nullopt;
  return Vector2{w, h};
}

}  // namespace Engine
