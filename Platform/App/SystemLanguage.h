#pragma once

#include <string_view>

namespace Engine {

// The languages a device can report, by name. Unknown stands for a locale
// the engine cannot place (and for none at all).
enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hindi,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  Unknown,
};

// The language of a POSIX locale name or a bare ISO 639 code: "ca_ES.UTF-8",
// "zh_TW", "pt-BR", "de". Chinese is told apart by territory or script
// (TW, HK, MO and Hant are traditional; CN, SG and Hans simplified).
SystemLanguage SystemLanguageOfLocale(std::string_view locale);

}  // namespace Engine
