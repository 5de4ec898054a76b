#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "App/SystemLanguage.h"
#include "BaseManager.h"
#include "Core/Event.h"
#include "Core/Ref.h"

namespace Engine {
class GameObject;
class Sprite;
}  // namespace Engine

namespace Trelvo::Corvane {

class I18nElement;
class I18nResourcesManager;

// Translations of the interface's texts in the player's language, kept in
// the data store. On the first run the language follows the system's; after
// that it changes only through SetLanguage, which refreshes every
// registered label at once.
class I18nManager : public BaseManager {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE;
  static constexpr const char* FALLBACK_LANGUAGE = "EN";

  // The tables; set in the template.
  Engine::Ref<I18nResourcesManager> i18NResourcesManager;
  // Raised after every language change.
  Engine::Event<> onChange;

  // The translation of `key` in the stored language; `key` itself when
  // there is none or it is empty.
  std::string GetString(const std::string& key, const Engine::GameObject* debugObject = nullptr) const;
  // The stored language when a table exists for it, else "EN".
  std::string GetLanguage() const;
  void SetLanguage(const std::string& lang);
  std::shared_ptr<Engine::Sprite> GetLangSprite(const std::string& lang) const;
  std::shared_ptr<Engine::Sprite> GetCurrentSprite() const;

  void AddElement(I18nElement* element);
  void DelElement(I18nElement* element);
  size_t ElementCount() const { return _elements.size(); }

  // The code a system language is offered in on the first run: Catalan and
  // Basque in Spanish, Belarusian and Ukrainian in Russian, English, Hindi
  // and anything unknown in English.
  static std::string LanguageCode(Engine::SystemLanguage language);

  int HookOrder() const override { return HOOK_ORDER; }
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;

 private:
  void InitLanguage();
  std::string StoredLanguage() const;

  std::vector<Engine::Ref<I18nElement>> _elements;
};

}  // namespace Trelvo::Corvane
