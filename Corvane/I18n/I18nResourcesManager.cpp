#include "I18n/I18nResourcesManager.h"

#include <nlohmann/json.hpp>

#include "AResourcesManager.h"
#include "App/Debug.h"
#include "Core/JsonScanner.h"
#include "Core/JsonText.h"
#include "Data/TrelvoDataManager.h"
#include "Render/Sprite.h"
#include "Resources/TextAsset.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

namespace {
// The usual table, one flat object of texts, goes straight into the table:
// the tables of every language are read at start. Anything else (a value
// that is no text, nesting, bad syntax) is refused here and read again by
// the general reader, whose messages stand.
class FlatTextTable {
 public:
  explicit FlatTextTable(I18nResourcesManager::Table& out) : _out(out) {}
  bool null() { return false; }
  bool boolean(bool) { return false; }
  bool number_integer(int64_t) { return false; }
  bool number_unsigned(uint64_t) { return false; }
  bool number_float(double, const std::string&) { return false; }
  bool string(std::string& text) {
    if (_depth != 1) return false;
    _out[_key] = std::move(text);  // a repeated key keeps its last text, as the general reader does
    return true;
  }
  bool start_object(std::size_t) { return ++_depth == 1; }
  bool key(std::string& k) {
    _key = std::move(k);
    return true;
  }
  bool end_object() {
    --_depth;
    return true;
  }
  bool start_array(std::size_t) { return false; }
  bool end_array() { return false; }

 private:
  I18nResourcesManager::Table& _out;
  std::string _key;
  int _depth = 0;
};
}  // namespace

bool I18nResourcesManager::ParseTable(const std::string& text, const std::string& asset, Table& out) {
  Table quick;
  FlatTextTable reader(quick);
  if (Engine::JsonScanner::Run(text, reader)) {
    for (auto& [key, value] : quick) out[key] = std::move(value);
    return true;
  }
  nlohmann::json j;
  if (!Engine::JsonText::Parse(text, asset, j) || !j.is_object()) {
    Engine::Debug::LogError("[Corvane] I18n: " + asset + " is not a JSON object of texts; it is left out");
    return false;
  }
  for (const auto& [key, value] : j.items()) {
    if (!value.is_string()) {
      Engine::Debug::LogError("[Corvane] I18n: " + asset + ": the text of \"" + key + "\" is not a string; left out");
      continue;
    }
    out[key] = value.get<std::string>();
  }
  return true;
}

void I18nResourcesManager::Awake() {
  for (const auto& [name, asset] : AResourcesManager::LoadDictionary<Engine::TextAsset>(TABLES_PATH)) {
    Table table;
    if (!asset || !ParseTable(asset->text, std::string(TABLES_PATH) + "/" + name, table)) continue;
    const std::string basePath = BASE_PATH + name;
    if (auto base = Engine::Resources::TryLoad<Engine::TextAsset>(basePath)) {
      Table baseTable;
      ParseTable(base->text, basePath, baseTable);
      // The language's own texts win; the base only fills the gaps.
      table.insert(baseTable.begin(), baseTable.end());
    }
    i18ns[name] = std::move(table);
  }
}

const I18nResourcesManager::Table* I18nResourcesManager::GetStrings(const std::string& lang) const {
  auto it = i18ns.find(lang);
  return it == i18ns.end() ? nullptr : &it->second;
}

std::string I18nResourcesManager::GetString(const std::string& key, const std::string& lang,
                                            const Engine::GameObject* debugObject) const {
  const Table* table = GetStrings(lang);
  if (!table) return key;
  if (auto it = table->find(key); it != table->end()) return it->second;
  if (!table->empty()) {
    TrelvoManager* hub = trelvoManager();
    std::string stored = hub && hub->dataManager() ? hub->dataManager()->GetLanguage() : lang;
    Engine::Debug::LogError(
        "[TrelvoManager.i18nManager] Couldn't find the " + stored + " translation for \"" + key + "\"", debugObject);
  }
  return key;
}

std::shared_ptr<Engine::Sprite> I18nResourcesManager::GetSprite(const std::string& lang) const {
  return AResourcesManager::Load<Engine::Sprite>(FLAGS_PATH + lang);
}

}  // namespace Trelvo::Corvane
