/*
 * Turns label markup into a flat list of styled runs in three passes. Tokenize cuts the source
 * into text, breaks and tags, MatchTags marks the tags that have a partner, and Parse walks the
 * tokens with the list of tags in effect and emits runs. Matching has to finish first, because
 * whether an open tag is a style or literal text depends on what follows it. Each tag token keeps
 * its source text for that reason.
 */
#include "UI/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

namespace Engine {

namespace {

std::string Lowered(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which UTF-8
  // bytes become where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Unquote(std::string_view v) {
  // The length test stops a single quote character from serving as both its own opening and
  // closing quote.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  unsigned rgb;
};
constexpr std::array<NamedColor, 22> NAMED_COLORS{{
    {"aqua", 0x00FFFF},     {"black", 0x000000},   {"blue", 0x0000FF},   {"brown", 0xA52A2A},  {"cyan", 0x00FFFF},
    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF}, {"green", 0x008000},  {"grey", 0x808080},   {"lightblue", 0xADD8E6},
    {"lime", 0x00FF00},     {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"navy", 0x000080},   {"olive", 0x808000},
    {"orange", 0xFFA500},   {"purple", 0x800080},  {"red", 0xFF0000},    {"silver", 0xC0C0C0}, {"teal", 0x008080},
    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
}};

enum class TagKind { Bold, Italic, Color, Size };

// One piece of the source: literal text, a line break or a tag.
struct Token {
  enum class Type { Text, Break, Open, Close } type = Type::Text;
  std::string text;  // the literal source, also for tags (shown if unmatched)
  TagKind kind = TagKind::Bold;
  Color color;
  int size = 0;
  bool matched = false;
};

std::optional<Token> ParseTag(std::string_view inner) {
  Token t;
  std::string lower = Lowered(inner);
  std::string_view s = lower;
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s == "br" || s == "br/" || s == "br /") {
    t.type = Token::Type::Break;
    return t;
  }
  bool close = !s.empty() && s.front() == '/';
  if (close) s.remove_prefix(1);
  std::string_view name = s, value;
  bool hasValue = false;
  if (size_t eq = s.find('='); eq != std::string_view::npos) {
    name = s.substr(0, eq);
    // Cut from the source, not from the lowered and trimmed copy, so the value keeps its case and
    // any trailing spaces.
    value = Unquote(inner.substr(inner.find('=') + 1));
    hasValue = true;
  }
  if (name == "b")
    t.kind = TagKind::Bold;
  else if (name == "i")
    t.kind = TagKind::Italic;
  else if (name == "color")
    t.kind = TagKind::Color;
  else if (name == "size")
    t.kind = TagKind::Size;
  else
    return std::nullopt;
  if (close) {
    if (hasValue) return std::nullopt;
    t.type = Token::Type::Close;
    return t;
  }
  t.type = Token::Type::Open;
  bool needsValue = t.kind == TagKind::Color || t.kind == TagKind::Size;
  // Refuses both a missing and a surplus value: "color" alone fails, and so does "b=1".
  if (hasValue != needsValue) return std::nullopt;
  if (t.kind == TagKind::Color && !RichText::ParseColor(value, t.color)) return std::nullopt;
  if (t.kind == TagKind::Size) {
    int v = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // from_chars stops at the first character that is not part of the number, so "40px" yields 40
    // but leaves end short and is refused. Accepted sizes run from 1 to 1000.
    if (ec != std::errc() || end != value.data() + value.size() || v <= 0 || v > 1000) return std::nullopt;
    t.size = v;
  }
  return t;
}

void AddText(std::vector<Token>& tokens, std::string_view text) {
  if (text.empty()) return;
  // Joins neighbouring text, so a stray bracket does not split it: "1 < 2" arrives as "1 ", "<"
  // and " 2" and ends up as one token.
  if (!tokens.empty() && tokens.back().type == Token::Type::Text)
    tokens.back().text += text;
  else {
    Token t;
    t.text = std::string(text);
    tokens.push_back(std::move(t));
  }
}

std::vector<Token> Tokenize(std::string_view text, bool richText) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r') {  // "\r\n" is one break; a lone carriage return shows nothing
      ++i;
      continue;
    }
    if (c == '\n') {
      Token br;
      br.type = Token::Type::Break;
      tokens.push_back(std::move(br));
      ++i;
      continue;
    }
    if (c == '<' && richText) {
      size_t close = text.find('>', i + 1);
      size_t nextOpen = text.find('<', i + 1);
      // A bracket counts as a tag candidate only if its '>' comes before the next '<'. In "<<b>"
      // the first '<' becomes text and the second starts a proper bold tag.
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
        std::string_view source = text.substr(i, close - i + 1);
        if (auto tag = ParseTag(text.substr(i + 1, close - i - 1))) {
          tag->text = std::string(source);
          tokens.push_back(std::move(*tag));
          i = close + 1;
          continue;
        }
        // Not a tag we know: the whole bracket is text.
        AddText(tokens, source);
        i = close + 1;
        continue;
      }
      AddText(tokens, "<");
      ++i;
      continue;
    }
    // The character at i is neither a break nor, in rich text, a '<', so the scan below takes at
    // least one character and the outer loop always advances.
    size_t end = i;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r' && !(richText && text[end] == '<')) ++end;
    AddText(tokens, text.substr(i, end - i));
    i = end;
  }
  return tokens;
}

// Pairs each close tag with the latest open tag of its kind still open.
void MatchTags(std::vector<Token>& tokens) {
  std::vector<size_t> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (t.type == Token::Type::Open) {
      open.push_back(i);
    } else if (t.type == Token::Type::Close) {
      // Searches from the innermost tag outwards but skips other kinds, so overlapping tags pair
      // up: in "<b><i>x</b></i>" both pairs match. In "<color=red><color=blue>x</color>" only the
      // blue tag is matched, and the red one stays literal.
      for (size_t k = open.size(); k-- > 0;)
        if (tokens[open[k]].kind == t.kind) {
          tokens[open[k]].matched = true;
          t.matched = true;
          open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
          break;
        }
    }
  }
}

}  // namespace

bool RichText::ParseColor(std::string_view value, Color& out) {
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    std::array<int, 4> bytes{0, 0, 0, 255};
    // The length check above guarantees a second digit for each k. "#FF8000" fills 255, 128 and 0
    // and leaves alpha at its preset 255. `out` is written only after every digit has passed.
    for (size_t k = 0; k < hex.size(); k += 2) {
      int hi = HexDigit(hex[k]), lo = HexDigit(hex[k + 1]);
      if (hi < 0 || lo < 0) return false;
      bytes[k / 2] = hi * 16 + lo;
    }
    out = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
    return true;
  }
  std::string name = Lowered(value);
  for (const auto& nc : NAMED_COLORS)
    if (name == nc.name) {
      // Unpacks 0xRRGGBB: orange, 0xFFA500, gives 255, 165 and 0 before the division, with full
      // alpha.
      out = {((nc.rgb >> 16) & 0xFF) / 255.0f, ((nc.rgb >> 8) & 0xFF) / 255.0f, (nc.rgb & 0xFF) / 255.0f, 1};
      return true;
    }
  return false;
}

std::vector<TextRun> RichText::Parse(std::string_view text, bool richText) {
  // The active list below points into this vector, so it must not grow or be reordered once the
  // walk starts.
  std::vector<Token> tokens = Tokenize(text, richText);
  MatchTags(tokens);

  // The open tags in effect, innermost last; a close tag removes its partner.
  std::vector<const Token*> active;
  std::vector<TextRun> runs;
  // Applies the active tags from outermost to innermost, so a later one overwrites an earlier one
  // of its kind: size 20 inside size 40 gives 20.
  auto current = [&] {
    TextRun style;
    for (const Token* t : active) switch (t->kind) {
        case TagKind::Bold: style.bold = true; break;
        case TagKind::Italic: style.italic = true; break;
        case TagKind::Color:
          style.hasColor = true;
          style.color = t->color;
          break;
        case TagKind::Size: style.size = t->size; break;
      }
    return style;
  };
  auto append = [&](const std::string& s) {
    if (s.empty()) return;
    TextRun style = current();
    // Extends the last run if the style has not changed, so "a<b></b>b" gives the single run "ab".
    // A line break is never extended.
    if (!runs.empty() && !runs.back().lineBreak && runs.back().SameStyle(style)) {
      runs.back().text += s;
      return;
    }
    style.text = s;
    runs.push_back(std::move(style));
  };

  for (const Token& t : tokens) {
    switch (t.type) {
      case Token::Type::Text: append(t.text); break;
      case Token::Type::Break: {
        // A break carries the style in force at its place, so one inside a size tag reports that
        // size.
        TextRun br = current();
        br.lineBreak = true;
        runs.push_back(std::move(br));
        break;
      }
      case Token::Type::Open:
        if (t.matched)
          active.push_back(&t);
        else
          append(t.text);
        break;
      case Token::Type::Close:
        if (!t.matched) {
          append(t.text);
          break;
        }
        // Follows the same latest-of-its-kind rule as MatchTags, so the tag removed here is the
        // partner chosen there.
        for (size_t k = active.size(); k-- > 0;)
          if (active[k]->kind == t.kind) {
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(k));
            break;
          }
        break;
    }
  }
  return runs;
}

std::string RichText::PlainText(const std::vector<TextRun>& runs) {
  std::string out;
  for (const auto& r : runs) out += r.lineBreak ? std::string("\n") : r.text;
  return out;
}

}  // namespace Engine
