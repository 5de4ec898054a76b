/*
 * Covers the way from a locale name to a language, first as a plain mapping and then through the
 * environment. The fixture saves the four locale variables, and each case sets or removes all four
 * before asking Application, so the machine's own settings do not leak in. An override set on
 * Application also affects the answer, which is why it is reset before and after each test.
 */
#include "App/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "App/Application.h"

using namespace Engine;

namespace {

TEST(SystemLanguage, LocaleNamesAndCodesFindTheirLanguage) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  };
  // Rows vary letter case, the separator and the encoding suffix; script or region decides between
  // the two written forms of Chinese, and bare zh stays general.
  const Case cases[] = {
      {"ca_ES.UTF-8", SystemLanguage::Catalan},
      {"hi_IN", SystemLanguage::Hindi},
      {"fr", SystemLanguage::French},
      {"DE_de", SystemLanguage::German},
      {"pt-BR", SystemLanguage::Portuguese},
      {"nb_NO.UTF-8", SystemLanguage::Norwegian},
      {"iw_IL", SystemLanguage::Hebrew},
      {"he_IL", SystemLanguage::Hebrew},
      {"sr_RS@latin", SystemLanguage::SerboCroatian},
      {"uk_UA", SystemLanguage::Ukrainian},
      {"zh", SystemLanguage::Chinese},
      {"zh.UTF-8", SystemLanguage::Chinese},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_TW", SystemLanguage::ChineseTraditional},
      {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
      {"tlh", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemLanguageOfLocale(c.locale), c.language) << c.locale;
}

// The locale variables as gettext reads them; each case sets all four.
class SystemLocaleTest : public ::testing::Test {
 protected:
  static constexpr const char* VARS[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  void SetUp() override {
    for (const char* v : VARS) {
      const char* old = std::getenv(v);
      // Unset and empty are kept apart, so TearDown can restore either; entries follow the order
      // of VARS.
      saved.push_back(old ? std::optional<std::string>(old) : std::nullopt);
    }
    Application::SetSystemLanguageOverride("");
  }
  void TearDown() override {
    for (size_t i = 0; i < saved.size(); ++i) {
      if (saved[i])
        setenv(VARS[i], saved[i]->c_str(), 1);
      else
        unsetenv(VARS[i]);
    }
    Application::SetSystemLanguageOverride("");
  }
  // Expects four values in the order of VARS; a null pointer removes the variable.
  void Set(const std::vector<const char*>& values) {
    for (size_t i = 0; i < 4; ++i) {
      if (values[i])
        setenv(VARS[i], values[i], 1);
      else
        unsetenv(VARS[i]);
    }
  }
  std::vector<std::optional<std::string>> saved;
};

TEST_F(SystemLocaleTest, LanguageComesFirstThenLcAllLcMessagesAndLang) {
  struct Case {
    std::vector<const char*> env;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    const char* locale;
    const char* code;
  };
  // In the third row the C locale counts as no choice, so LC_MESSAGES wins over LANG and
  // fr_FR.UTF-8 shortens to fr.
  const Case cases[] = {
      {{"ca:es:en", "de_DE.UTF-8", "fr_FR", "en_US"}, "ca", "ca"},
      {{nullptr, "de_DE.UTF-8", "fr_FR", "en_US"}, "de_DE.UTF-8", "de"},
      {{"", "C", "fr_FR.UTF-8", "en_US"}, "fr_FR.UTF-8", "fr"},
      {{nullptr, nullptr, nullptr, "hi_IN"}, "hi_IN", "hi"},
      {{nullptr, "POSIX", "C.UTF-8", nullptr}, "", "en"},
      {{nullptr, nullptr, nullptr, nullptr}, "", "en"},
  };
  for (const Case& c : cases) {
    Set(c.env);
    EXPECT_EQ(Application::systemLocale(), c.locale);
    EXPECT_EQ(Application::systemLanguage(), c.code);
  }
  Set({nullptr, nullptr, nullptr, nullptr});
  EXPECT_EQ(Application::systemLanguageKind(), SystemLanguage::Unknown);
  Application::SetSystemLanguageOverride("ca_ES");
  EXPECT_EQ(Application::systemLanguageKind(), SystemLanguage::Catalan);
}

}  // namespace
