#pragma once

#include <string>

#include "BaseManager.h"
#include "Core/Ref.h"

namespace Engine {
class Text;
}

namespace Trelvo::Corvane {

// Put on a text label: the label's authored text becomes the key, and the
// label shows that key's translation in the current language from its first
// frame on, following every language change while it lives.
class I18nElement : public BaseManager {
 public:
  bool usingRichText = false;

  const std::string& key() const { return _key; }
  // For labels whose text code sets after creation (a cloned button's
  // title): `key` replaces the authored one and is shown translated now.
  void SetKey(const std::string& key);
  void UpdateText();

 protected:
  void Awake() override;
  void OnDestroyNotQuitting() override;

 private:
  std::string _key;
  Engine::Ref<Engine::Text> _text;
  Engine::Ref<Engine::Text> _richText;
};

}  // namespace Trelvo::Corvane
