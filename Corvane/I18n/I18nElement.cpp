/*
 * Takes the label's text as a key once, on Awake, and from then on overwrites the label with what
 * I18nManager returns for that key. Registering with the manager is what brings later language
 * changes here, through UpdateText.
 */
#include "I18n/I18nElement.h"

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "I18n/I18nManager.h"
#include "TrelvoManager.h"
#include "UI/Text.h"

namespace Trelvo::Corvane {

namespace {
I18nManager* Service() {
  TrelvoManager* hub = BaseManager::trelvoManager();
  return hub ? hub->i18nManager().Get() : nullptr;
}
}  // namespace

void I18nElement::Awake() {
  // The engine has one label class; a label that reads no markup is the
  // plain kind, one that does the rich kind.
  if (Engine::Text* label = gameObject()->GetComponent<Engine::Text>()) {
    // Has to be read before UpdateText, which replaces the authored text on the label.
    _key = label->text;
    if (label->supportRichText) {
      _richText = Engine::Ref<Engine::Text>(label);
      usingRichText = true;
    } else {
      _text = Engine::Ref<Engine::Text>(label);
    }
  } else {
    Engine::Debug::LogError("Text component not found for translation", gameObject());
  }
  UpdateText();
  if (I18nManager* service = Service()) service->AddElement(this);
}

void I18nElement::SetKey(const std::string& key) {
  _key = key;
  UpdateText();
}

void I18nElement::UpdateText() {
  Engine::Text* label = usingRichText ? _richText.Get() : _text.Get();
  I18nManager* service = Service();
  // The key is kept even when nothing can be shown yet, so a later call can still translate it.
  if (!label || !service) return;
  label->text = service->GetString(_key, gameObject());
}

void I18nElement::OnDestroyNotQuitting() {
  if (I18nManager* service = Service()) service->DelElement(this);
}

}  // namespace Trelvo::Corvane
