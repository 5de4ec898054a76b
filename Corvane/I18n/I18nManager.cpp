/*
 * Chooses the language on the first run, answers text and sprite lookups, and refreshes the
 * registered labels when the language changes. The language itself lives in TrelvoDataManager,
 * reached through the hub, and the tables live in I18nResourcesManager. SetLanguage stores the
 * code, has the elements pull their texts again through GetString, and then invokes onChange. The
 * element list holds Refs, which turn empty when a label dies.
 */
#include "I18n/I18nManager.h"

#include <utility>

#include "App/Application.h"
#include "App/Debug.h"
#include "Core/Reflector.h"
#include "Data/TrelvoDataManager.h"
#include "I18n/I18nElement.h"
#include "I18n/I18nResourcesManager.h"
#include "Render/Sprite.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

namespace {

using Engine::SystemLanguage;

// Some languages borrow the code of another: Basque and Catalan use ES, Belarusian and Ukrainian
// use RU, and the three Chinese kinds share ZH. IW and IN are the older ISO 639 codes for Hebrew
// and Indonesian, so a table under HE or ID would not be found from here.
constexpr std::pair<SystemLanguage, const char*> CODES[] = {
    {SystemLanguage::Afrikaans, "AF"},
    {SystemLanguage::Arabic, "AR"},
    {SystemLanguage::Basque, "ES"},
    {SystemLanguage::Belarusian, "RU"},
    {SystemLanguage::Bulgarian, "BG"},
    {SystemLanguage::Catalan, "ES"},
    {SystemLanguage::Chinese, "ZH"},
    {SystemLanguage::ChineseSimplified, "ZH"},
    {SystemLanguage::ChineseTraditional, "ZH"},
    {SystemLanguage::Czech, "CS"},
    {SystemLanguage::Danish, "DA"},
    {SystemLanguage::Dutch, "NL"},
    {SystemLanguage::Estonian, "ET"},
    {SystemLanguage::Faroese, "FO"},
    {SystemLanguage::Finnish, "FI"},
    {SystemLanguage::French, "FR"},
    {SystemLanguage::German, "DE"},
    {SystemLanguage::Greek, "EL"},
    {SystemLanguage::Hebrew, "IW"},
    {SystemLanguage::Hungarian, "HU"},
    {SystemLanguage::Icelandic, "IS"},
    {SystemLanguage::Indonesian, "IN"},
    {SystemLanguage::Italian, "IT"},
    {SystemLanguage::Japanese, "JA"},
    {SystemLanguage::Korean, "KO"},
    {SystemLanguage::Latvian, "LV"},
    {SystemLanguage::Lithuanian, "LT"},
    {SystemLanguage::Norwegian, "NO"},
    {SystemLanguage::Polish, "PL"},
    {SystemLanguage::Portuguese, "PT"},
    {SystemLanguage::Romanian, "RO"},
    {SystemLanguage::Russian, "RU"},
    {SystemLanguage::SerboCroatian, "SH"},
    {SystemLanguage::Slovak, "SK"},
    {SystemLanguage::Slovenian, "SL"},
    {SystemLanguage::Spanish, "ES"},
    {SystemLanguage::Swedish, "SV"},
    {SystemLanguage::Thai, "TH"},
    {SystemLanguage::Turkish, "TR"},
    {SystemLanguage::Ukrainian, "RU"},
    {SystemLanguage::Vietnamese, "VI"},
};

}  // namespace

std::string I18nManager::LanguageCode(SystemLanguage language) {
  for (const auto& [lang, code] : CODES)
    if (lang == language) return code;
  // Reached by a system language that has no row in the table.
  return FALLBACK_LANGUAGE;
}

void I18nManager::Reflect(Engine::Reflector& r) { r.Field("i18NResourcesManager", i18NResourcesManager); }

void I18nManager::Awake() {
  if (TrelvoManager* hub = trelvoManager()) hub->SetI18nManager(this);
  if (!i18NResourcesManager)
    Engine::Debug::LogError(
        "[Corvane] I18nManager: no I18nResourcesManager set in the template; texts stay as authored", this);
  // Runs even without a resources manager, so the player's language is still stored on the first
  // run.
  InitLanguage();
}

void I18nManager::InitLanguage() {
  TrelvoManager* hub = trelvoManager();
  TrelvoDataManager* data = hub ? hub->dataManager().Get() : nullptr;
  if (!data) {
    Engine::Debug::LogError("[Corvane] I18nManager: no data store registered; the language is not chosen", this);
    return;
  }
  // A stored language wins over the system's, so changing the system language later has no effect
  // here.
  if (data->HasLanguage()) return;
  // Stored even when no table exists for it: the player's language is kept,
  // and English shows until a table for it ships.
  SetLanguage(LanguageCode(Engine::Application::systemLanguageKind()));
}

std::string I18nManager::StoredLanguage() const {
  TrelvoManager* hub = trelvoManager();
  TrelvoDataManager* data = hub ? hub->dataManager().Get() : nullptr;
  return data ? data->GetLanguage() : TrelvoDataManager::DEFAULT_LANGUAGE;
}

// Falls back to the key itself when there are no resources or the lookup comes back empty, so a
// label shows its authored text rather than going blank.
std::string I18nManager::GetString(const std::string& key, const Engine::GameObject* debugObject) const {
  if (!i18NResourcesManager) return key;
  std::string r = i18NResourcesManager->GetString(key, StoredLanguage(), debugObject);
  return r.empty() ? key : r;
}

// Reports the language that has a table, which can differ from the stored one: with FO stored and
// no table for it, the answer is FALLBACK_LANGUAGE while FO stays stored.
std::string I18nManager::GetLanguage() const {
  std::string stored = StoredLanguage();
  if (i18NResourcesManager && i18NResourcesManager->GetStrings(stored)) return stored;
  return FALLBACK_LANGUAGE;
}

void I18nManager::SetLanguage(const std::string& lang) {
  TrelvoManager* hub = trelvoManager();
  // Storing comes first because each UpdateText below reads the language back from the store; the
  // other way round the labels would show the old one.
  if (TrelvoDataManager* data = hub ? hub->dataManager().Get() : nullptr)
    data->SetLanguage(lang);
  else
    Engine::Debug::LogError("[Corvane] I18nManager: no data store registered; the language " + lang + " is not kept",
                            this);
  // A label refreshed here may destroy others; walk a copy and skip the dead.
  std::vector<Engine::Ref<I18nElement>> elements = _elements;
  for (auto& element : elements)
    if (element) element->UpdateText();
  // Listeners run after the labels have been refreshed, and also when the language could not be
  // stored or is the same as before.
  onChange.Invoke();
}

std::shared_ptr<Engine::Sprite> I18nManager::GetLangSprite(const std::string& lang) const {
  return i18NResourcesManager ? i18NResourcesManager->GetSprite(lang) : nullptr;
}

std::shared_ptr<Engine::Sprite> I18nManager::GetCurrentSprite() const { return GetLangSprite(GetLanguage()); }

// Each addition also sweeps out the Refs of dead labels, so the list does not grow with labels
// that vanished without a DelElement call.
void I18nManager::AddElement(I18nElement* element) {
  std::erase_if(_elements, [](const Engine::Ref<I18nElement>& e) { return !e; });
  if (element) _elements.emplace_back(element);
}

// Removing an element that is not in the list only drops the dead entries.
void I18nManager::DelElement(I18nElement* element) {
  std::erase_if(_elements, [element](const Engine::Ref<I18nElement>& e) { return !e || e.Get() == element; });
}

}  // namespace Trelvo::Corvane
