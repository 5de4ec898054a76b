#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Whole numbers as counters show them: digits grouped by three with a comma.
// Parsing accepts what any culture writes, so a label filled by another
// formatter still counts on from its number.
class CounterText {
 public:
  // 1234 → "1,234", -1234567 → "-1,234,567", 7 → "7".
  static std::string FormatThousands(int value);
  // At least two digits, then grouped: 0 → "00", 7 → "07", 1234 → "1,234".
  static std::string FormatZeroZeroComma(int value);
  // Optional sign, digits in groups of three after the first group, one kind
  // of separator throughout: ',', '.', ''', a space, a no-break or thin space.
  // "1,234", "1.234.567", "1 234", "07" parse; "1,23", "1.5", "" and values
  // outside the int range do not. Surrounding whitespace is ignored.
  static bool TryParseThousands(std::string_view text, int& value);
};

}  // namespace Engine
