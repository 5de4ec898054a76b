/*
 * Ties one button and its flag icon to one language. Init stores the code, shows the flag and
 * hooks up the click; Choose then sets the language through the hub's service and calls the owner
 * back. A missing icon costs only the flag, while a missing button ends Init early.
 */
#include "Settings/LangSelector.h"

#include "App/Debug.h"
#include "Core/Reflector.h"
#include "I18n/I18nManager.h"
#include "Settings/PanelButtons.h"
#include "TrelvoManager.h"
#include "UI/Button.h"
#include "UI/Image.h"

namespace Trelvo::Corvane {

void LangSelector::Reflect(Engine::Reflector& r) {
  r.Field("bLang", bLang);
  r.Field("icon", icon);
}

void LangSelector::Init(const std::string& lang, std::function<void()> onChoose) {
  _lang = lang;
  TrelvoManager* hub = TrelvoManager::instance();
  I18nManager* i18n = hub ? hub->i18nManager().Get() : nullptr;
  if (!icon)
    PanelButtons::LogMissing(*this, "icon", "no flag shown");
  else if (i18n)
    icon->sprite = i18n->GetLangSprite(_lang);
  if (!bLang) {
    PanelButtons::LogMissing(*this, "bLang", "the language cannot be chosen");
    return;
  }
  // Init may run again on the same button: after "FR" and then "EN", a click must choose once, for
  // "EN". This also removes listeners added elsewhere.
  bLang->onClick.RemoveAllListeners();
  bLang->onClick.AddListener(this, [this, onChoose = std::move(onChoose)] { Choose(onChoose); });
}

void LangSelector::Choose(const std::function<void()>& onChoose) {
  TrelvoManager* hub = TrelvoManager::instance();
  if (I18nManager* i18n = hub ? hub->i18nManager().Get() : nullptr)
    i18n->SetLanguage(_lang);
  else
    Engine::Debug::LogError("[Corvane] LangSelector: no language service in the hub; the language stays", this);
  // Runs after SetLanguage, and also when there was no service to change the language.
  if (onChoose) onChoose();
}

}  // namespace Trelvo::Corvane
