/*
 * Looks texts up through the hub of the component that asks and fills in their values. Both Format
 * overloads go through Get, so without the language service the key itself is filled in and still
 * reads as English.
 */
#include "Frame/GameTexts.h"

#include "Core/GameObject.h"
#include "Frame/TrelvoBehaviour.h"
#include "I18n/I18nManager.h"
#include "TrelvoManager.h"

namespace InkDojo {

namespace {
Trelvo::Corvane::I18nManager* Service(const TrelvoBehaviour& owner) {
  Trelvo::Corvane::TrelvoManager* hub = owner.trelvoManager();
  return hub ? hub->i18nManager().Get() : nullptr;
}
}  // namespace

std::string GameTexts::Get(const TrelvoBehaviour& owner, const std::string& key) {
  Trelvo::Corvane::I18nManager* i18n = Service(owner);
  return i18n ? i18n->GetString(key, owner.gameObject()) : key;
}

std::string GameTexts::Format(const TrelvoBehaviour& owner, const std::string& key, const std::string& value) {
  std::string text = Get(owner, key);
  const std::string slot = "{0}";
  // The search resumes after the inserted value, so a value containing "{0}" cannot loop forever.
  // With "STAGE {0}" and "12", the slot at 6 is replaced and the search goes on from 8, the end of
  // the text.
  for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + value.size()))
    text.replace(at, slot.size(), value);
  return text;
}

std::string GameTexts::Format(const TrelvoBehaviour& owner, const std::string& key, int value) {
  return Format(owner, key, std::to_string(value));
}

Engine::Connection GameTexts::OnLanguageChange(const TrelvoBehaviour& owner, std::function<void()> refresh) {
  Trelvo::Corvane::I18nManager* i18n = Service(owner);
  return i18n ? i18n->onChange.Connect(std::move(refresh)) : Engine::Connection();
}

}  // namespace InkDojo
