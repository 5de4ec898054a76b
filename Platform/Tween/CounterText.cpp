/*
 * Turns ints into comma-grouped text and reads grouped text back. Both formatters share Grouped
 * and differ only in the minimum digit count. The parser walks the text once, checking group
 * lengths as it goes, and writes `value` only when the whole text is accepted.
 */
#include "Tween/CounterText.h"

#include <cstdint>
#include <limits>

namespace Engine {

namespace {

std::string Grouped(int value, size_t minDigits) {
  // Widened first, because negating the lowest int would overflow.
  int64_t v = value;
  bool negative = v < 0;
  uint64_t magnitude = negative ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
  std::string digits = std::to_string(magnitude);
  // The sign is not counted: -7 with two digits gives "-07".
  if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) out.push_back('-');
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: in "1234" that is at i = 1,
    // giving "1,234".
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the group separator at `s[i]`, 0 when there is none.
size_t SeparatorLength(std::string_view s, size_t i) {
  char c = s[i];
  if (c == ',' || c == '.' || c == '\'' || c == ' ') return 1;
  auto rest = s.substr(i);
  if (rest.starts_with("\xC2\xA0")) return 2;      // no-break space
  if (rest.starts_with("\xE2\x80\x89")) return 3;  // thin space
  if (rest.starts_with("\xE2\x80\xAF")) return 3;  // narrow no-break space
  return 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string CounterText::FormatThousands(int value) { return Grouped(value, 1); }

std::string CounterText::FormatZeroZeroComma(int value) { return Grouped(value, 2); }

bool CounterText::TryParseThousands(std::string_view text, int& value) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return false;
  bool negative = false;
  size_t i = 0;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    i = 1;
  }
  int64_t magnitude = 0;
  constexpr int64_t LIMIT = static_cast<int64_t>(std::numeric_limits<int>::max()) + 1;
  std::string_view separator;  // the first one seen; the rest must match
  size_t groupDigits = 0;
  bool grouped = false;
  while (i < text.size()) {
    char c = text[i];
    if (IsDigit(c)) {
      magnitude = magnitude * 10 + (c - '0');
      // One past the largest int is let through so that -2147483648 can be read; the range test at
      // the end takes the sign into account. Testing at each digit also keeps the sum far from
      // overflowing.
      if (magnitude > LIMIT) return false;
      ++groupDigits;
      ++i;
      continue;
    }
    size_t len = SeparatorLength(text, i);
    if (len == 0) return false;
    std::string_view sep = text.substr(i, len);
    if (groupDigits == 0) return false;  // leading or doubled separator
    // The first group has one to three digits, later ones exactly three: "1,23,456" fails at its
    // second comma.
    if (grouped ? groupDigits != 3 : groupDigits > 3) return false;
    if (!separator.empty() && sep != separator) return false;
    separator = sep;
    grouped = true;
    groupDigits = 0;
    i += len;
  }
  if (groupDigits == 0) return false;  // no digits, or a trailing separator
  // No separator closes the last group, so it is checked here; this turns down "1.5".
  if (grouped && groupDigits != 3) return false;
  if (negative) magnitude = -magnitude;
  if (magnitude > std::numeric_limits<int>::max() || magnitude < std::numeric_limits<int>::min()) return false;
  value = static_cast<int>(magnitude);
  return true;
}

}  // namespace Engine
