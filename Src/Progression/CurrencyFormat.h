#pragma once

#include <string>
#include <string_view>

namespace InkDojo {

class TrelvoBehaviour;

// Balances and prices as the player's language writes them: digits grouped
// by three with that language's separator (EN "1,234", FR "1 234" with a
// narrow no-break space, DE and ES "1.234"). Reading goes the other way for
// any of these, so a label filled in one language counts on in another.
class CurrencyFormat {
 public:
  // The group separator of a language code ("EN", "FR", ...); a comma for
  // any language without its own.
  static std::string_view GroupSeparator(std::string_view language);
  // The separator of the language the player has chosen now.
  static std::string_view GroupSeparator(const TrelvoBehaviour& owner);

  // 1234 -> "1,234" (EN).
  static std::string Thousands(int value, std::string_view separator);
  // At least two digits, then grouped: 0 -> "00", 7 -> "07", 1234 -> "1,234".
  static std::string ZeroZeroComma(int value, std::string_view separator);
  // A text grouped with commas (the engine's counters) regrouped with
  // `separator`.
  static std::string Regroup(const std::string& commaGrouped, std::string_view separator);
  // The whole number a label shows, separators of any culture allowed;
  // false when the text is no such number.
  static bool TryParse(std::string_view text, int& value);
};

}  // namespace InkDojo
