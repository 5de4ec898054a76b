/*
 * Turns a locale name into a SystemLanguage by cutting out the language code and looking it up in
 * a fixed table. Only Chinese needs a second look, at the script or territory after the code, to
 * tell Traditional from Simplified. Nothing is kept between calls, and a name that matches no row
 * gives Unknown.
 */
#include "App/SystemLanguage.h"

#include <cctype>
#include <string>
#include <utility>

namespace Engine {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char above 127 can be.
std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// ISO 639-1 codes, with the 639-2 ones and the retired codes (iw, in) some
// systems still use.
constexpr std::pair<std::string_view, SystemLanguage> CODES[] = {
    {"af", SystemLanguage::Afrikaans},      {"afr", SystemLanguage::Afrikaans},
    {"ar", SystemLanguage::Arabic},         {"ara", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},         {"eus", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},     {"bel", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},      {"bul", SystemLanguage::Bulgarian},
    {"ca", SystemLanguage::Catalan},        {"cat", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},        {"zho", SystemLanguage::Chinese},
    {"cs", SystemLanguage::Czech},          {"ces", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},         {"dan", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},          {"nld", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},        {"eng", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},       {"est", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},        {"fao", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},        {"fin", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},         {"fra", SystemLanguage::French},
    {"de", SystemLanguage::German},         {"deu", SystemLanguage::German},
    {"el", SystemLanguage::Greek},          {"ell", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},         {"iw", SystemLanguage::Hebrew},
    {"heb", SystemLanguage::Hebrew},        {"hi", SystemLanguage::Hindi},
    {"hin", SystemLanguage::Hindi},         {"hu", SystemLanguage::Hungarian},
    {"hun", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"isl", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},     {"ind", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},        {"ita", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},       {"jpn", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},         {"kor", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},        {"lav", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},     {"lit", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},      {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},      {"nor", SystemLanguage::Norwegian},
    {"nob", SystemLanguage::Norwegian},     {"nno", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},         {"pol", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},     {"por", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},       {"ron", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},        {"rus", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian},  {"sr", SystemLanguage::SerboCroatian},
    {"srp", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"hrv", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"bos", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"slk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"slv", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"spa", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"swe", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tha", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"tur", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"ukr", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    {"vie", SystemLanguage::Vietnamese},
};

}  // namespace

// Accepts both POSIX names and language tags, in any letter case. For example "pt_BR.UTF-8" is cut
// at index 2, "pt" is found in the table, and Portuguese is returned without looking at "BR".
SystemLanguage SystemLanguageOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier], or a BCP 47 tag with '-'.
  size_t end = locale.find_first_of("_-.@");
  // With no separator, end is npos and substr takes the whole name, so a bare "de" works too.
  std::string language = Lower(locale.substr(0, end));
  SystemLanguage found = SystemLanguage::Unknown;
  // The whole code must match, so "zh" and "zho" each need a row. The loop runs on after a match,
  // so if a code were listed twice the later row would win; keep codes unique.
  for (const auto& [code, lang] : CODES)
    if (code == language) found = lang;
  // Other languages are finished here, as is Chinese with nothing to refine it: "zh" and
  // "zh.UTF-8" name neither script nor territory and stay plain Chinese. The npos test must come
  // before locale[end] is read.
  if (found != SystemLanguage::Chinese || end == std::string_view::npos || locale[end] == '.' || locale[end] == '@')
    return found;
  std::string rest = Lower(locale.substr(end + 1));
  // Drops codeset and modifier so that their letters cannot pass for a territory.
  // "zh_CN.big5hkscs" leaves "cn"; uncut, the "hk" in the codeset would match the Traditional list
  // below.
  rest = rest.substr(0, rest.find_first_of(".@"));
  // Script and territory codes share one list, so "zh-Hant" and "zh_TW.UTF-8" (rest "tw") both end
  // here. These are tried before the Simplified ones, so a match here settles the answer.
  for (std::string_view part :
       {std::string_view("hant"), std::string_view("tw"), std::string_view("hk"), std::string_view("mo")})
    if (rest.find(part) != std::string::npos) return SystemLanguage::ChineseTraditional;
  // Reached only when no Traditional part matched: "zh_SG" leaves "sg" and gives
  // ChineseSimplified.
  for (std::string_view part : {std::string_view("hans"), std::string_view("cn"), std::string_view("sg")})
    if (rest.find(part) != std::string::npos) return SystemLanguage::ChineseSimplified;
  // Chinese with a script or territory on neither list keeps the general value.
  return found;
}

}  // namespace Engine
