#pragma once

#include <map>
#include <memory>
#include <string>

#include "BaseManager.h"

namespace Engine {
class GameObject;
class Sprite;
}  // namespace Engine

namespace Trelvo::Corvane {

// The translation tables, loaded once in the creation hook: every text asset
// under "I18n" is one language named by its asset name ("EN", "FR"), a JSON
// object from text key to translation. "I18nBase/" followed by the code,
// when it exists, fills in the keys that language's table lacks.
class I18nResourcesManager : public BaseManager {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE_SECONDARY;
  static constexpr const char* TABLES_PATH = "I18n";
  static constexpr const char* BASE_PATH = "I18nBase/";
  static constexpr const char* FLAGS_PATH = "Sprites/I18n/";

  using Table = std::map<std::string, std::string>;

  // By language code, in the order of the codes.
  std::map<std::string, Table> i18ns;

  // nullptr when there is no table for `lang`.
  const Table* GetStrings(const std::string& lang) const;
  // The text of `key` in `lang` (possibly empty); `key` itself when the
  // table lacks it, logged against `debugObject` unless the table is empty.
  std::string GetString(const std::string& key, const std::string& lang, const Engine::GameObject* debugObject) const;
  // The flag of `lang`, from "Sprites/I18n/" followed by the code.
  std::shared_ptr<Engine::Sprite> GetSprite(const std::string& lang) const;

  int HookOrder() const override { return HOOK_ORDER; }

  // The members of a JSON object of strings; false (logged) when the text is
  // not such an object. Members that are not strings are logged and left out.
  // Public so that checks read a table exactly as the service does.
  static bool ParseTable(const std::string& text, const std::string& asset, Table& out);

 protected:
  void Awake() override;
};

}  // namespace Trelvo::Corvane
