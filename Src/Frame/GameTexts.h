#pragma once

#include <array>
#include <functional>
#include <string>

#include "Core/Event.h"

namespace InkDojo {

class TrelvoBehaviour;

// The texts the game writes from code, through the service layer's
// translations. A key is the English text with "{0}" where a value goes, so
// English reads exactly as the key and a translation may put the value
// wherever its grammar wants it. Labels authored in the scenes translate
// themselves (an I18nElement beside the label); these are the rest.
class GameTexts {
 public:
  static constexpr const char* STAGE = "STAGE {0}";
  static constexpr const char* GOLD_EARNED = "{0} GOLD EARNED!";
  static constexpr const char* UNLOCKED = "{0} UNLOCKED!";
  static constexpr const char* UNLOCKED_AT_DOJO_LEVEL = "UNLOCKED AT DOJO LEVEL {0}";
  static constexpr const char* DOJO_LEVEL = "DOJO LEVEL {0}";
  static constexpr const char* HIT = "HIT ×{0}";
  static constexpr const char* MAX = "MAX";
  // Every key above: each must be in every language (the content check
  // reads this list, so a new key goes here too).
  static constexpr std::array KEYS{STAGE, GOLD_EARNED, UNLOCKED, UNLOCKED_AT_DOJO_LEVEL, DOJO_LEVEL, HIT, MAX};

  // `key` in the player's language; the key itself without the language
  // service.
  static std::string Get(const TrelvoBehaviour& owner, const std::string& key);
  // Get, with "{0}" replaced by `value`.
  static std::string Format(const TrelvoBehaviour& owner, const std::string& key, const std::string& value);
  static std::string Format(const TrelvoBehaviour& owner, const std::string& key, int value);

  // Runs `refresh` after each language change while the connection is kept;
  // an empty connection without the language service.
  [[nodiscard]] static Engine::Connection OnLanguageChange(const TrelvoBehaviour& owner, std::function<void()> refresh);
};

}  // namespace InkDojo
