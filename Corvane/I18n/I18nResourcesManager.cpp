#include "I18n/I18nResourcesManager.h"

#include <nlohmann/json.hpp>

#include "AResourcesManager.h"
#include "App/Debug.h"
#include "Core/JsonText.h"
#include "Data/TrelvoDataManager.h"
#include "Render/Sprite.h"
#include "Resources/TextAsset.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

bool I18nResourcesManager::ParseTable(const std::string& text, const std::string& asset, Table& out) {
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
