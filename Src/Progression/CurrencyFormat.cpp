/*
 * Turns whole numbers into grouped text and back. The engine's CounterText does the digits and
 * always groups with commas here; Regroup then swaps in the separator that GroupSeparator picks
 * for the language.
 */
#include "Progression/CurrencyFormat.h"

#include "Frame/TrelvoBehaviour.h"
#include "I18n/I18nManager.h"
#include "TrelvoManager.h"
#include "Tween/CounterText.h"

namespace InkDojo {

// The engine's counters group with a comma; every other separator is put in
// its place.
std::string CurrencyFormat::Regroup(const std::string& text, std::string_view separator) {
  if (separator == ",") return text;
  std::string out;
  // Room for one separator per three characters: "1,234,567" with a three-byte separator reserves
  // 9 + 3 * 3 = 18 bytes and needs 13.
  out.reserve(text.size() + text.size() / 3 * separator.size());
  for (char c : text)
    if (c == ',')
      out.append(separator);
    else
      out.push_back(c);
  return out;
}

std::string_view CurrencyFormat::GroupSeparator(std::string_view language) {
  if (language == "FR") return "\xE2\x80\xAF";  // U+202F narrow no-break space
  if (language == "DE" || language == "ES") return ".";
  return ",";
}

std::string_view CurrencyFormat::GroupSeparator(const TrelvoBehaviour& owner) {
  Trelvo::Corvane::TrelvoManager* hub = owner.trelvoManager();
  Trelvo::Corvane::I18nManager* i18n = hub ? hub->i18nManager().Get() : nullptr;
  // The language string is a temporary, but the returned view points to a string literal, so it
  // stays valid after this call.
  return GroupSeparator(i18n ? i18n->GetLanguage() : std::string(Trelvo::Corvane::I18nManager::FALLBACK_LANGUAGE));
}

std::string CurrencyFormat::Thousands(int value, std::string_view separator) {
  return Regroup(Engine::CounterText::FormatThousands(value), separator);
}

std::string CurrencyFormat::ZeroZeroComma(int value, std::string_view separator) {
  return Regroup(Engine::CounterText::FormatZeroZeroComma(value), separator);
}

bool CurrencyFormat::TryParse(std::string_view text, int& value) {
  return Engine::CounterText::TryParseThousands(text, value);
}

}  // namespace InkDojo
